#include "platform/math/Color.h"

#include <charconv>
#include <cstring>
#include <string_view>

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
    // As printf's "RGBA(%.3f, %.3f, %.3f, %.3f)" writes it, at a small part of the cost: colours go
    // into the keys of painted pictures and the tower's log lines by the hundred at every start.
    char buf[96];
    char* out = buf;
    auto put = [&](std::string_view text) {
        std::memcpy(out, text.data(), text.size());
        out += text.size();
    };
    const float channels[4] = {r, g, b, a};
    put("RGBA(");
    for (int i = 0; i < 4; ++i) {
        if (i) put(", ");
        out = std::to_chars(out, buf + sizeof buf, static_cast<double>(channels[i]), std::chars_format::fixed,
                            3)
                  .ptr;
    }
    put(")");
    return std::string(buf, out);
}

}  // namespace engine
