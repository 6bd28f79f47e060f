#pragma once
// What the page pictures are checked with: the share of a control's pixels, given by its rectangle on
// the 1080x1920 canvas, that have a colour, and the colours the pages are painted in.

#include <algorithm>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/render/UiDrawList.h"
#include "tests/support/Picture.h"

namespace pagestest {

// The share of the picture's pixels inside `r` (canvas units, origin at the bottom left) for which
// `test` holds.
template <class F>
float ShareIn(const testsupport::Picture& p, const engine::Rect& r, F test) {
    const float k = static_cast<float>(p.w) / engine::UiDrawList::kCanvasWidth;
    const float h = engine::UiDrawList::kCanvasHeight;
    const float w = static_cast<float>(p.w), ph = static_cast<float>(p.h);
    return p.Share(std::max(0.0f, r.x * k / w), std::max(0.0f, (h - r.yMax()) * k / ph),
                   std::min(1.0f, r.xMax() * k / w), std::min(1.0f, (h - r.y) * k / ph), test);
}

// A saturated colour of hue between `from` and `to` degrees.
inline auto Hue(float from, float to) {
    return [from, to](const engine::Color& c) {
        const testsupport::Hsv s = testsupport::ToHsv(c);
        return s.sat > 0.45f && s.val > 0.45f && s.hue >= from && s.hue <= to;
    };
}

inline bool White(const engine::Color& c) {
    return c.r > 0.93f && c.g > 0.93f && c.b > 0.93f;
}

}  // namespace pagestest
