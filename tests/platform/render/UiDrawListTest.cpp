// What an opaque cover hides of the rectangles drawn before it is cut away, and the picture stays
// the same: the list is composited at sample points before and after the cut and compared.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/render/UiDrawList.h"

using namespace engine;

namespace {

// A texture's look as a function of its coordinates, so that a strip given wrong ones shows.
Color Sampled(float u, float v) {
    return {0.5f + 0.5f * std::sin(9 * u), 0.5f + 0.5f * std::cos(7 * v), u * v, 0.3f + 0.7f * u};
}

// The colour the list leaves at canvas point `p` over black, blending each triangle that holds it.
Color Composite(const UiDrawList& l, float px, float py) {
    Color out = Color::black();
    for (const UiDrawCommand& c : l.commands)
        for (uint32_t i = c.firstIndex; i + 3 <= c.firstIndex + c.indexCount; i += 3) {
            const UiVertex &a = l.vertices[l.indices[i]], &b = l.vertices[l.indices[i + 1]],
                           &d = l.vertices[l.indices[i + 2]];
            const float det = (b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y);
            if (det == 0) continue;
            const float s = ((px - a.x) * (d.y - a.y) - (d.x - a.x) * (py - a.y)) / det;
            const float t = ((b.x - a.x) * (py - a.y) - (px - a.x) * (b.y - a.y)) / det;
            if (s < 0 || t < 0 || s + t > 1) continue;
            auto at = [&](float UiVertex::*f) { return a.*f + s * (b.*f - a.*f) + t * (d.*f - a.*f); };
            Color src{a.color.r + s * (b.color.r - a.color.r) + t * (d.color.r - a.color.r),
                      a.color.g + s * (b.color.g - a.color.g) + t * (d.color.g - a.color.g),
                      a.color.b + s * (b.color.b - a.color.b) + t * (d.color.b - a.color.b),
                      a.color.a + s * (b.color.a - a.color.a) + t * (d.color.a - a.color.a)};
            if (c.texture) src = src * Sampled(at(&UiVertex::u), at(&UiVertex::v));
            out = {src.r * src.a + out.r * (1 - src.a), src.g * src.a + out.g * (1 - src.a),
                   src.b * src.a + out.b * (1 - src.a), 1};
        }
    return out;
}

float Area(const UiDrawList& l) {
    float area = 0;
    for (size_t i = 0; i + 3 <= l.indices.size(); i += 3) {
        const UiVertex &a = l.vertices[l.indices[i]], &b = l.vertices[l.indices[i + 1]],
                       &c = l.vertices[l.indices[i + 2]];
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

// Sample points off the rectangles' edges (every edge below lies on a multiple of ten) and off
// their diagonals, where two triangles of one quad would both count.
void ExpectSamePicture(const UiDrawList& before, const UiDrawList& after) {
    for (float y = 3.37f; y < UiDrawList::kCanvasHeight; y += 37)
        for (float x = 2.71f; x < UiDrawList::kCanvasWidth; x += 31) {
            const Color a = Composite(before, x, y), b = Composite(after, x, y);
            ASSERT_NEAR(a.r, b.r, 1e-4f) << x << "," << y;
            ASSERT_NEAR(a.g, b.g, 1e-4f) << x << "," << y;
            ASSERT_NEAR(a.b, b.b, 1e-4f) << x << "," << y;
        }
}

const Rect kScreen{0, 0, UiDrawList::kCanvasWidth, UiDrawList::kCanvasHeight};
const Rect kUv{0, 0, 1, 1};

// A screen's tint (textured) and dimming under a card of 800x1000 at (140, 460), opaque over its
// middle 600x800, and a button on the card.
struct Layers {
    std::shared_ptr<Texture> tint = Texture::Create(4, 4, "Tint");
    UiDrawList list;

    explicit Layers(float cardAlpha) {
        list.AddRect(kScreen, kUv, {1, 0.4f, 0.1f, 0.3f}, tint);
        list.AddRect(kScreen, kUv, {0.06f, 0.03f, 0.12f, 0.55f}, nullptr);
        list.AddRect({400, 1300, 300, 300}, kUv, {1, 1, 0.2f, 0.9f}, nullptr);  // partly under the card
        list.AddRect({500, 900, 100, 100}, kUv, {0.2f, 1, 0.2f, 1}, nullptr);   // wholly under it
        const auto first = static_cast<uint32_t>(list.vertices.size());
        list.AddRect({140, 460, 800, 1000}, kUv, {1, 1, 1, cardAlpha}, nullptr);
        list.MarkSolid(first, {0.125f, 0.1f, 0.75f, 0.8f});
        list.AddRect({340, 600, 400, 150}, kUv, {0.2f, 0.8f, 0.3f, 1}, nullptr);
    }
};

TEST(UiDrawListCut, AnOpaqueCoverDropsWhatItHidesOfTheRectanglesBeforeItAndThePictureStays) {
    Layers layers(1);
    const UiDrawList before = layers.list;
    layers.list.CutHidden();
    ExpectSamePicture(before, layers.list);
    // The two screens lose the cover's 600x800 each, the half-hidden square the 60 rows it hides,
    // the square under the cover all of it; the cover itself and the button over it stay whole.
    const float hole = 600 * 800;
    EXPECT_NEAR(Area(before) - Area(layers.list), 2 * hole + 300 * 60 + 100 * 100, 1);
    // Still one command for each texture run, in the order drawn.
    ASSERT_EQ(layers.list.commands.size(), before.commands.size());
    for (size_t k = 0; k < before.commands.size(); ++k)
        EXPECT_EQ(layers.list.commands[k].texture, before.commands[k].texture);
    // The marks are spent: a second cut changes nothing.
    const UiDrawList once = layers.list;
    layers.list.CutHidden();
    EXPECT_EQ(layers.list.indices, once.indices);
}

TEST(UiDrawListCut, ACoverThatLetsAnythingThroughOrHasMovedOffItsQuadCutsNothing) {
    // Fading (as a page coming in or a snapshot going), or no longer an upright rectangle.
    for (int variant = 0; variant < 2; ++variant) {
        Layers layers(variant == 0 ? 0.99f : 1.0f);
        if (variant == 1) layers.list.vertices[16].x += 5;  // the cover's first corner, skewed
        const UiDrawList before = layers.list;
        layers.list.CutHidden();
        EXPECT_EQ(layers.list.indices, before.indices) << variant;
    }
    // Appended into another list (a closing page's snapshot drawn faded), the mark stays behind.
    Layers layers(1);
    UiDrawList other;
    other.Append(layers.list, 1);
    other.CutHidden();
    EXPECT_EQ(other.indices.size(), layers.list.indices.size());
}

}  // namespace
