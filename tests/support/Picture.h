#pragma once
// A PNG read back into colours, and the colour measures the picture tests check it with.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"

namespace testsupport {

struct Picture {
    int w = 0, h = 0;
    std::vector<engine::Color> px;  // row by row from the top left, with alpha (1 where the PNG has none);
                                    // empty when the file could not be read

    explicit Picture(const std::string& path);

    // The pixel at (fx, fy) from the top left, in fractions of the picture (clamped to its edges).
    engine::Color At(float fx, float fy) const;

    // The share of pixels in the box (fractions of the picture from the top left) for which `test`
    // holds; 0 for an empty box.
    template <class F>
    float Share(float x0, float y0, float x1, float y1, F test) const {
        int hit = 0, all = 0;
        const int ya = std::max(0, static_cast<int>(y0 * h)), yb = std::min(h, static_cast<int>(y1 * h));
        const int xa = std::max(0, static_cast<int>(x0 * w)), xb = std::min(w, static_cast<int>(x1 * w));
        for (int y = ya; y < yb; ++y)
            for (int x = xa; x < xb; ++x, ++all)
                hit += test(px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]) ? 1
                                                                                                          : 0;
        return all ? static_cast<float>(hit) / static_cast<float>(all) : 0;
    }

    // The same for a rectangle of the 1080x1920 canvas (origin at the bottom left, as the interface
    // lays out), which the picture shows whole.
    template <class F>
    float ShareInCanvas(const engine::Rect& r, F test) const {
        constexpr float kW = 1080, kH = 1920;
        return Share(r.x / kW, (kH - r.yMax()) / kH, r.xMax() / kW, (kH - r.y) / kH, test);
    }

    // The share of pixels in the box that differ clearly (summed channel difference over 0.3) from
    // the same pixels of `other`, a picture of the same size.
    float Changed(const Picture& other, float x0, float y0, float x1, float y1) const;
};

struct Hsv {
    float hue, sat, val;  // hue in degrees 0 to 360, saturation and value 0 to 1
};
Hsv ToHsv(const engine::Color& c);

// The distance between two hues in degrees round the colour wheel, 0 to 180.
float HueGap(float a, float b);

}  // namespace testsupport
