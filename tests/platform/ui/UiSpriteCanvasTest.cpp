/*
 * Paints shapes, strokes and gradients onto small canvases and reads pixels back at spots where
 * the geometry gives the expected coverage. Pixel (x, y) is sampled at its centre, (x + 0.5, y +
 * 0.5), and y grows upwards. The last test follows the paint into the canvas's texture and a
 * sprite cut from it.
 */
#include <gtest/gtest.h>

#include "platform/ui/SpriteCanvas.h"

using namespace engine;

namespace {

TEST(UiSpriteCanvas, ShapesAreSolidInsideClearOutsideAndSmoothAtTheEdge) {
    SpriteCanvas pc(64, 64);
    const Color gold{1, 0.8f, 0.1f, 1};
    pc.Circle({16, 16}, 10, gold);
    EXPECT_FLOAT_EQ(pc.GetPixel(16, 16).a, 1);
    EXPECT_FLOAT_EQ(pc.GetPixel(16, 30).a, 0);
    // The pixel centred at (25.5, 12.5) lies 10.12 from the centre: about 0.38 of it is inside.
    Color faint = pc.GetPixel(25, 12);
    EXPECT_NEAR(faint.a, 0.38f, 0.01f);
    // A faint edge pixel keeps the paint's colour (no dark fringe when filtered).
    EXPECT_NEAR(faint.r, gold.r, 1e-5f);
    EXPECT_NEAR(faint.g, gold.g, 1e-5f);

    pc.Ring({48, 16}, 12, 8, Color::white());
    EXPECT_FLOAT_EQ(pc.GetPixel(48, 16).a, 0);  // the hole
    EXPECT_FLOAT_EQ(pc.GetPixel(58, 16).a, 1);  // the band, 10.5 from the centre

    pc.Star({16, 48}, 14, 6, 5, Color::white());
    EXPECT_FLOAT_EQ(pc.GetPixel(16, 48).a, 1);
    EXPECT_FLOAT_EQ(pc.GetPixel(15, 57).a, 1);  // inside the upward tip
    // Its centre is 12.9 from the star's, within the outer radius 14, but it lies about 36 degrees
    // off the tip, where the edge dips to 6.
    EXPECT_FLOAT_EQ(pc.GetPixel(8, 58).a, 0);   // between two tips, outside the inner radius

    pc.RoundedRect({36, 36, 24, 24}, 8, Color::white());
    EXPECT_FLOAT_EQ(pc.GetPixel(48, 48).a, 1);
    EXPECT_FLOAT_EQ(pc.GetPixel(36, 36).a, 0);  // the rounded-off corner
    EXPECT_FLOAT_EQ(pc.GetPixel(36, 48).a, 1);  // the straight side
}

TEST(UiSpriteCanvas, StrokeJoinsArePaintedOnceAndGradientsRunBetweenTheirColours) {
    SpriteCanvas one(32, 32), two(32, 32);
    one.Stroke({{4, 16}, {28, 16}}, 5, Color{1, 1, 1, 0.5f});
    // The half-clear colour exposes a double-painted join: 0.5 laid over 0.5 would give 0.75
    // around (16, 16).
    two.Stroke({{4, 16}, {16, 16}, {28, 16}}, 5, Color{1, 1, 1, 0.5f});
    for (int y = 10; y < 22; ++y)
        for (int x = 0; x < 32; ++x)
            EXPECT_FLOAT_EQ(one.GetPixel(x, y).a, two.GetPixel(x, y).a) << x << "," << y;

    SpriteCanvas g(100, 10);
    g.Fill(Paint::Linear({0, 0}, Color::red(), {100, 0}, Color{0, 0, 1, 1}));
    EXPECT_GT(g.GetPixel(2, 5).r, 0.9f);
    EXPECT_GT(g.GetPixel(97, 5).b, 0.9f);
    // Pixel 49 is sampled at 49.5, so red is 1 - 0.495 = 0.505.
    EXPECT_NEAR(g.GetPixel(49, 5).r, 0.505f, 0.01f);

    SpriteCanvas r(20, 20);
    r.Circle({10, 10}, 10, Paint::Radial({10, 10}, 10, Color::white(), Color::black()));
    EXPECT_GT(r.GetPixel(10, 10).r, 0.9f);
    EXPECT_LT(r.GetPixel(18, 10).r, 0.3f);
}

TEST(UiSpriteCanvas, TextureCarriesThePaintAndSpritesCutItUp) {
    SpriteCanvas pc(8, 4, "Icons");
    pc.RoundedRect({0, 0, 4, 4}, 0, Color{1, 0, 0, 1});
    auto tex = pc.texture();
    EXPECT_EQ(tex->name(), "Icons");
    EXPECT_EQ(tex->GetPixel(1, 1), (Color{1, 0, 0, 1}));
    EXPECT_EQ(tex->GetPixel(6, 1).a, 0);
    uint64_t version = tex->version();
    // Painting after the texture was handed out must reach that same object, with a higher
    // version.
    pc.Circle({6, 2}, 2, Color::white());
    auto again = pc.texture();
    EXPECT_EQ(again, tex);
    EXPECT_GT(tex->version(), version);
    EXPECT_GT(tex->GetPixel(6, 2).a, 0.9f);

    auto right = pc.ToSprite({4, 0, 4, 4});
    EXPECT_EQ(right->texture(), tex);
    // In fractions of the 8 by 4 texture: 4/8, 0/4, 4/8, 4/4.
    EXPECT_EQ(right->textureRect01(), (Rect{0.5f, 0, 0.5f, 1}));
}

}  // namespace
