/*
 * Decodes an image file into float colours and measures them. The constructor fills w, h and px
 * together; At and Changed then turn fractions of the picture into the index y * w + x. ToHsv and
 * HueGap work on single values and need no picture.
 */
#include "tests/support/Picture.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>

namespace testsupport {

using engine::Color;

Picture::Picture(const std::string& path) {
    int n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        // Zeroing both keeps px.size() equal to w * h when nothing was decoded.
        w = h = 0;
        return;
    }
    px.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = {data[i * 4] / 255.0f, data[i * 4 + 1] / 255.0f, data[i * 4 + 2] / 255.0f,
                 data[i * 4 + 3] / 255.0f};
    stbi_image_free(data);
}

Color Picture::At(float fx, float fy) const {
    // A fraction of 1 lands one past the end: with w = 200, fx = 1 gives 200, clamped to 199.
    const int x = std::clamp(static_cast<int>(fx * w), 0, w - 1),
              y = std::clamp(static_cast<int>(fy * h), 0, h - 1);
    return px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
}

float Picture::Changed(const Picture& other, float x0, float y0, float x1, float y1) const {
    int hit = 0, all = 0;
    for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); ++y)
        for (int x = static_cast<int>(x0 * w); x < static_cast<int>(x1 * w); ++x, ++all) {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
            const Color a = px[i], b = other.px[i];
            hit += std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 0.3f ? 1 : 0;
        }
    return all ? static_cast<float>(hit) / static_cast<float>(all) : 0;
}

Hsv ToHsv(const Color& c) {
    const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b}), d = mx - mn;
    float h = 0;
    if (d > 1e-6f) {
        if (mx == c.r)
            h = 60 * std::fmod((c.g - c.b) / d + 6, 6.0f);
        else if (mx == c.g)
            h = 60 * ((c.b - c.r) / d + 2);
        else
            h = 60 * ((c.r - c.g) / d + 4);
    }
    return {h, mx > 0 ? d / mx : 0, mx};
}

float HueGap(float a, float b) {
    const float d = std::fabs(a - b);
    // Hues 350 and 10 are 340 apart directly but 20 the short way round.
    return std::min(d, 360 - d);
}

}  // namespace testsupport
