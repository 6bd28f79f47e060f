#pragma once
// The colours the page pictures are checked for where the layout puts each control.

#include "platform/math/Color.h"
#include "tests/support/Picture.h"

namespace pagestest {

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
