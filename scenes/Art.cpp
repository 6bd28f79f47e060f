/*
 * Paints the game's pictures with drawing calls and keeps no state between them. The sprite
 * functions open a SpriteCanvas, lay shapes from back to front and pass the result through Named.
 * The icons scale their measures from the requested size, while the backdrop patterns use fixed
 * pixel values for a 180 by 320 picture. Coordinates run upwards, so the gradients put their top
 * colour at the greatest y.
 */
#include "scenes/Art.h"

#include <cmath>
#include <string>

#include "platform/core/Random.h"
#include "platform/math/Mathf.h"
#include "platform/ui/SpriteCanvas.h"

namespace spindle::art {

using engine::Color;
using engine::Paint;
using engine::SpriteCanvas;
using engine::Vector2;

namespace {

// Names the sprite and its texture alike and hands the same sprite back, so the call can wrap
// ToSprite() directly.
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
    // The deep gold star goes first and larger, so what the next one leaves uncovered becomes the
    // rim.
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
    // The gradient spans the whole picture, not the disc: with radius 0.42 the face shows only the
    // stretch from 8% to 92% of it.
    c.Circle(centre, s * 0.42f, Paint::Linear({0, s}, kGoldLight, {0, 0}, kGold));
    c.Ring(centre, s * 0.36f, s * 0.33f, Color(0.9f, 0.6f, 0.12f, 0.8f));
    c.Star(centre, s * 0.22f, s * 0.1f, 5, Color(0.95f, 0.62f, 0.1f, 1));
    return Named(c.ToSprite(), "Coin");
}

std::vector<std::shared_ptr<engine::Sprite>> BackgroundPatterns() {
    // Small pictures (the backdrop stretches them over the screen, and soft marks stand that well),
    // painted with marks of a light grey at full alpha: where marks overlap nothing darkens twice.
    // Fixed-seed placement: the pictures are the same on every run and never touch the game's draws.
    const int w = 180, h = 320;
    const Color mark{0.93f, 0.94f, 0.97f, 1};
    std::vector<std::shared_ptr<engine::Sprite>> out;

    {
        SpriteCanvas c(w, h, "Dots");
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 7; ++x) {
                // Odd rows shift by half the 27-pixel step: row 0 starts at x = 13, row 1 at 26.5.
                float cx = 13.0f + 27.0f * x + (y % 2 ? 13.5f : 0.0f), cy = 13.0f + 27.0f * y;
                c.Circle({cx, cy}, 3.6f, mark);
            }
        out.push_back(Named(c.ToSprite(), "Dots"));
    }
    {
        // Diagonal stripes, each laid down in short pieces (a long line would be painted over the
        // whole picture's box).
        SpriteCanvas c(w, h, "Stripes");
        // A stripe moves 16 right for every 32 up, so k must start below zero to fill the upper
        // left: k = -6 starts at x = -144 and reaches x = 16 at the top edge.
        for (int k = -14; k < 10; ++k)
            for (int piece = 0; piece < 12; ++piece) {
                Vector2 a{24.0f * k + 16.0f * piece, 32.0f * piece};
                c.Line(a, {a.x + 16.0f, a.y + 32.0f}, 6, mark);
            }
        out.push_back(Named(c.ToSprite(), "Stripes"));
    }
    {
        SpriteCanvas c(w, h, "Bubbles");
        engine::RandomGenerator rng(7);
        for (int i = 0; i < 22; ++i) {
            // Braces evaluate left to right, so x is drawn before y. Adding or reordering draws
            // would change the later bubbles too.
            Vector2 p{rng.Range(0.0f, static_cast<float>(w)), rng.Range(0.0f, static_cast<float>(h))};
            float r = rng.Range(6.0f, 22.0f);
            c.Ring(p, r, r - 2.0f, mark);
            c.Circle({p.x - r * 0.35f, p.y + r * 0.35f}, r * 0.18f, mark);
        }
        out.push_back(Named(c.ToSprite(), "Bubbles"));
    }
    {
        SpriteCanvas c(w, h, "Sparkles");
        engine::RandomGenerator rng(11);
        for (int i = 0; i < 30; ++i) {
            Vector2 p{rng.Range(0.0f, static_cast<float>(w)), rng.Range(0.0f, static_cast<float>(h))};
            float r = rng.Range(3.5f, 9.0f);
            c.Star(p, r, r * 0.35f, 4, mark, rng.Range(0.0f, 45.0f));
        }
        out.push_back(Named(c.ToSprite(), "Sparkles"));
    }
    {
        SpriteCanvas c(w, h, "Waves");
        for (int row = 0; row < 13; ++row) {
            Vector2 prev;
            for (int x = -6; x <= w + 6; x += 6) {
                // Adding `row` to the phase shifts each wave by one radian against the one below,
                // so the crests do not line up.
                Vector2 q{static_cast<float>(x), 12.0f + 25.0f * row + 5.0f * std::sin(x * 0.07f + row)};
                // The first point has no predecessor to join. Starting and ending 6 pixels outside
                // the picture keeps the line ends out of sight.
                if (x > -6) c.Line(prev, q, 3, mark);
                prev = q;
            }
        }
        out.push_back(Named(c.ToSprite(), "Waves"));
    }
    return out;
}

std::shared_ptr<engine::Sprite> VerticalGradient(const Color& top, const Color& bottom) {
    SpriteCanvas c(8, 256, "Gradient");
    c.Fill(Paint::Linear({0, 256}, top, {0, 0}, bottom));
    return Named(c.ToSprite(), "Gradient");
}

std::shared_ptr<engine::Sprite> Pill(int width, int height) {
    SpriteCanvas c(width, height, "Pill");
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Inset by one pixel on each side; the radius is half the inset height, so the ends are half
    // circles: height 112 gives a bar 110 high with radius 55.
    c.RoundedRect({1, 1, w - 2, h - 2}, h / 2 - 1, Color::white());
    return Named(c.ToSprite(), "Pill");
}

std::shared_ptr<engine::Sprite> Dot(int size) {
    SpriteCanvas c(size, size, "Dot");
    const float s = static_cast<float>(size);
    c.Circle({s / 2, s / 2}, s * 0.46f, Color::white());
    return Named(c.ToSprite(), "Dot");
}

std::shared_ptr<engine::Texture> TrimShade() {
    auto t = engine::Texture::Create(4, 4, "TrimShade");
    t->Fill(Color(0.8f, 0.8f, 0.84f, 1));
    return t;
}

}  // namespace spindle::art
