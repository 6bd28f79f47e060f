/*
 * Stores one corner and a size, and derives the far edges and centre from them on each call.
 */
#pragma once
// Axis-aligned rectangle: x, y of the minimum corner, width and height.

#include "platform/math/Vector3.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
    // The minimum edges are inside and the maximum edges outside, so rectangles side by side do
    // not both claim a point on their shared edge: (0, 0, 10, 10) holds (0, 5) but not (10, 5). A
    // zero or negative size holds nothing.
    constexpr bool Contains(const Vector2& p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
    constexpr bool operator==(const Rect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

}  // namespace engine
