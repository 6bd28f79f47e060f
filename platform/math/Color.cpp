#include "platform/math/Color.h"

#include <cstdio>

#include "platform/math/Mathf.h"

namespace engine {

bool Color::Approximately(const Color& x, const Color& y) {
    Color d = x - y;
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 9.99999944e-11f;
}

Color Color::Lerp(const Color& x, const Color& y, float t) {
    t = Mathf::Clamp01(t);
    return x + (y - x) * t;
}

std::string Color::ToString() const {
    char buf[96];
    std::snprintf(buf, sizeof buf, "RGBA(%.3f, %.3f, %.3f, %.3f)", r, g, b, a);
    return buf;
}

}  // namespace engine
