#include "art/Art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "platform/math/Mathf.h"
#include "platform/ui/SpriteCanvas.h"

namespace spindle::art {

using engine::Color;
using engine::Paint;
using engine::SpriteCanvas;
using engine::Vector2;

namespace {

std::shared_ptr<engine::Sprite> Named(std::shared_ptr<engine::Sprite> s, const std::string& name) {
    s->SetName(name);
    s->texture()->SetName(name);
    return s;
}

const Color kGoldLight{1.0f, 0.93f, 0.52f, 1};
const Color kGold{1.0f, 0.76f, 0.18f, 1};
const Color kGoldDeep{0.86f, 0.52f, 0.08f, 1};

}  // namespace

std::shared_ptr<engine::Sprite> Star(int size) {
    SpriteCanvas c(size, size, "Star");
    const float s = static_cast<float>(size);
    const Vector2 centre{s / 2, s / 2 - s * 0.02f};
    c.Star(centre, s * 0.48f, s * 0.23f, 5, kGoldDeep);
    c.Star(centre, s * 0.42f, s * 0.2f, 5, Paint::Linear({0, s}, kGoldLight, {0, 0}, kGold));
    c.Star({centre.x - s * 0.04f, centre.y + s * 0.05f}, s * 0.17f, s * 0.08f, 5, Color(1, 1, 0.9f, 0.55f));
    return Named(c.ToSprite(), "Star");
}

std::shared_ptr<engine::Sprite> Coin(int size) {
    SpriteCanvas c(size, size, "Coin");
    const float s = static_cast<float>(size);
    const Vector2 centre{s / 2, s / 2};
    c.Circle(centre, s * 0.47f, kGoldDeep);
    c.Circle(centre, s * 0.42f, Paint::Linear({0, s}, kGoldLight, {0, 0}, kGold));
    c.Ring(centre, s * 0.36f, s * 0.33f, Color(0.9f, 0.6f, 0.12f, 0.8f));
    c.Star(centre, s * 0.22f, s * 0.1f, 5, Color(0.95f, 0.62f, 0.1f, 1));
    return Named(c.ToSprite(), "Coin");
}

namespace {

// The backdrop's pictures are small (the backdrop stretches them three times over the screen), so
// every mark is broad and soft-edged: a stretched soft mark stays smooth, where thin points and
// hairlines would come out jagged. They fade out toward the top, where the in-game display sits,
// and leave the gradient clean behind it.
constexpr int kPatternW = 180, kPatternH = 320;

// Marks are a light grey at full alpha (the backdrop multiplies them in by their alpha), so where
// marks overlap nothing darkens twice.
const Color kMark{0.92f, 0.93f, 0.97f, 1};
const Color kMarkClear{0.92f, 0.93f, 0.97f, 0};

// Clears the marks from the top of the picture, fading them in below the display.
std::shared_ptr<engine::Sprite> FadedPattern(SpriteCanvas& c, const std::string& name) {
    std::shared_ptr<engine::Texture> t = c.texture();
    std::vector<uint8_t>& px = t->mutablePixels();
    for (int y = 0; y < t->height(); ++y) {
        const float fromTop = 1 - (static_cast<float>(y) + 0.5f) / static_cast<float>(t->height());
        const float u = engine::Mathf::Clamp01((fromTop - 0.26f) / 0.2f);
        const float keep = u * u * (3 - 2 * u);
        for (int x = 0; x < t->width(); ++x) {
            uint8_t& a =
                px[(static_cast<size_t>(y) * static_cast<size_t>(t->width()) + static_cast<size_t>(x)) * 4 +
                   3];
            a = static_cast<uint8_t>(static_cast<float>(a) * keep + 0.5f);
        }
    }
    t->Apply();
    return Named(engine::Sprite::Create(t), name);
}

// A soft round mark: solid in the middle, fading out over its outer part.
void SoftDot(SpriteCanvas& c, Vector2 at, float r) {
    c.Circle(at, r, Paint::Radial(at, r, kMark, kMarkClear));
    c.Circle(at, r * 0.55f, kMark);
}

}  // namespace

std::shared_ptr<engine::Sprite> BackgroundPattern(int index) {
    // Fixed-seed placement: the pictures are the same on every run and never touch the game's draws.
    const int w = kPatternW, h = kPatternH;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    if (index < 0 || index >= static_cast<int>(kBackgroundPatterns.size())) return nullptr;
    const std::string name = kBackgroundPatterns[static_cast<size_t>(index)];
    SpriteCanvas c(w, h, name);
    c.Clear(kMarkClear);  // clear pixels of the marks' own grey: no dark fringe when stretched
    switch (index) {
        case 0: {
            // Soft dots on a staggered grid, larger toward the bottom.
            for (int y = 0; y < 11; ++y)
                for (int x = 0; x < 5; ++x) {
                    const float cx = 18.0f + 36.0f * static_cast<float>(x) + (y % 2 ? 18.0f : 0.0f);
                    const float cy = 14.0f + 30.0f * static_cast<float>(y);
                    SoftDot(c, {cx, cy}, 5.5f + 3.0f * (1 - cy / fh));
                }
            break;
        }
        case 1: {
            // Broad diagonal bands, each laid down in short pieces (a long line would be painted over
            // the whole picture's box).
            for (int k = -14; k < 10; ++k)
                for (int piece = 0; piece < 10; ++piece) {
                    const Vector2 a{28.0f * static_cast<float>(k) + 16.0f * static_cast<float>(piece),
                                    32.0f * static_cast<float>(piece)};
                    c.Line(a, {a.x + 16.0f, a.y + 32.0f}, 7, kMark);
                }
            break;
        }
        case 2: {
            // Floating bubbles: soft rings with a small highlight.
            engine::RandomGenerator rng(7);
            for (int i = 0; i < 16; ++i) {
                const Vector2 p{rng.Range(0.0f, fw), rng.Range(0.0f, fh * 0.75f)};
                const float r = rng.Range(9.0f, 24.0f);
                c.Ring(p, r, r - 2.6f, kMark);
                SoftDot(c, {p.x - r * 0.4f, p.y + r * 0.4f}, r * 0.2f);
            }
            break;
        }
        case 3: {
            // Sparkles: plump four-point glints over a soft glow, large enough to stay smooth.
            engine::RandomGenerator rng(11);
            for (int i = 0; i < 14; ++i) {
                const Vector2 p{rng.Range(8.0f, fw - 8), rng.Range(8.0f, fh * 0.72f)};
                const float r = rng.Range(8.0f, 15.0f);
                c.Circle(p, r * 0.8f,
                         Paint::Radial(p, r * 0.8f, Color(kMark.r, kMark.g, kMark.b, 0.6f), kMarkClear));
                c.Star(p, r, r * 0.42f, 4, kMark, rng.Range(0.0f, 45.0f));
            }
            break;
        }
        case 4: {
            // Gentle waves, drawn thick, in short pieces.
            for (int row = 0; row < 11; ++row) {
                auto at = [row](int x) {
                    return Vector2{static_cast<float>(x), 16.0f + 29.0f * static_cast<float>(row) +
                                                              6.0f * std::sin(static_cast<float>(x) * 0.06f +
                                                                              static_cast<float>(row))};
                };
                for (int x = -8; x < w + 8; x += 6) c.Line(at(x), at(x + 6), 4.5f, kMark);
            }
            break;
        }
    }
    return FadedPattern(c, name);
}

std::shared_ptr<engine::Sprite> VerticalGradient(const Color& top, const Color& bottom) {
    SpriteCanvas c(8, 256, "Gradient");
    c.Fill(Paint::Linear({0, 256}, top, {0, 0}, bottom));
    return Named(c.ToSprite(), "Gradient");
}

std::shared_ptr<engine::Sprite> Pill(int width, int height) {
    SpriteCanvas c(width, height, "Pill");
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    c.RoundedRect({1, 1, w - 2, h - 2}, h / 2 - 1, Color::white());
    return Named(c.ToSprite(), "Pill");
}

std::shared_ptr<engine::Sprite> Dot(int size) {
    SpriteCanvas c(size, size, "Dot");
    const float s = static_cast<float>(size);
    c.Circle({s / 2, s / 2}, s * 0.46f, Color::white());
    return Named(c.ToSprite(), "Dot");
}

std::shared_ptr<engine::Texture> AlphaPicture(int width, int height, const std::string& name,
                                              const std::function<float(float x, float y)>& alphaAt) {
    auto t = engine::Texture::Create(width, height, name);
    std::vector<uint8_t>& px = t->mutablePixels();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p =
                &px[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            p[0] = p[1] = p[2] = 255;
            const float a = alphaAt(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            p[3] = static_cast<uint8_t>(engine::Mathf::Clamp01(a) * 255.0f + 0.5f);
        }
    t->Apply();
    return t;
}

namespace {

// The distance of a pixel centre from the middle of a square picture, in radii (1 at its edge).
float Radius(float x, float y, int size) {
    const float half = static_cast<float>(size) / 2;
    const float dx = (x - half) / half, dy = (y - half) / half;
    return std::sqrt(dx * dx + dy * dy);
}

// 1 at u = 0 falling to 0 at u = 1 with zero slope at both ends, so no edge shows.
float Bell(float u) {
    u = engine::Mathf::Clamp01(u);
    return (1 - u * u) * (1 - u * u);
}

}  // namespace

std::shared_ptr<engine::Texture> SoftBlob(int size, float core) {
    // Solid to `core`, then a smooth bell to the rim.
    return AlphaPicture(size, size, "SoftBlob", [size, core](float x, float y) {
        return Bell((Radius(x, y, size) - core) / std::max(1e-3f, 1 - core));
    });
}

std::shared_ptr<engine::Texture> FlameTongue(int size) {
    const float s = static_cast<float>(size);
    return AlphaPicture(size, size, "FlameTongue", [s](float x, float y) {
        // In units of the picture, y up: a round body low down whose width narrows toward the tip.
        const float u = x / s - 0.5f, v = y / s;
        const float body = 0.36f;  // the body's centre height
        const float below = (body - v) / 0.3f;
        const float halfWidth = v < body ? 0.3f * std::sqrt(std::max(0.0f, 1 - below * below))
                                         : 0.3f * std::pow(std::max(0.0f, 1 - (v - body) / 0.6f), 0.8f);
        const float across = halfWidth > 0 ? std::fabs(u) / halfWidth : 2;
        const float edge = engine::Mathf::Clamp01(1 - across);
        const float fade = engine::Mathf::Clamp01(v < body ? (v - 0.04f) / 0.12f : 1);
        return edge * edge * (3 - 2 * edge) * fade;
    });
}

std::shared_ptr<engine::Texture> SoftRing(int size) {
    // A band round 0.78 of the radius, its glow falling off smoothly either side.
    return AlphaPicture(size, size, "SoftRing", [size](float x, float y) {
        return Bell(std::fabs(Radius(x, y, size) - 0.78f) / 0.2f);
    });
}

std::shared_ptr<engine::Texture> Chip(int size) {
    SpriteCanvas c(size, size, "Chip");
    c.Clear(Color(1, 1, 1, 0));  // white even where clear: no dark rim when filtered
    const float s = static_cast<float>(size);
    auto at = [s](float x, float y) { return Vector2{x * s, y * s}; };
    // A chunky, roughly round piece (particles do not turn, so no way up should show), with a
    // lit facet and a shaded one.
    const std::vector<Vector2> chunk{at(0.2f, 0.28f),  at(0.5f, 0.08f), at(0.86f, 0.26f), at(0.92f, 0.62f),
                                     at(0.62f, 0.92f), at(0.18f, 0.8f), at(0.06f, 0.52f)};
    c.Polygon(chunk, Color(0.86f, 0.86f, 0.88f, 1));
    c.Polygon({at(0.06f, 0.52f), at(0.2f, 0.28f), at(0.5f, 0.08f), at(0.58f, 0.5f), at(0.18f, 0.8f)},
              Color::white());
    c.Polygon({at(0.58f, 0.5f), at(0.92f, 0.62f), at(0.62f, 0.92f)}, Color(0.74f, 0.74f, 0.78f, 1));
    auto t = c.texture();
    t->SetName("Chip");
    return t;
}

std::shared_ptr<engine::Texture> TrimShade() {
    auto t = engine::Texture::Create(4, 4, "TrimShade");
    t->Fill(Color(0.8f, 0.8f, 0.84f, 1));
    return t;
}

}  // namespace spindle::art
