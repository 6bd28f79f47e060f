/*
 * Checks the geometry an image adds to the draw list when it is partly filled, emptied, faded out
 * or kept at its sprite's aspect. The fixture puts a 200 by 100 image at (100, 200) on a canvas; a
 * test sets its fields, builds a fresh list and reduces the triangles to an area and a bounding
 * rect. Image settings carry over from one draw to the next within a test, so their order matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/UiSystem.h"
#include "tests/platform/ui/UiTestScene.h"

using namespace engine;

namespace {

// Area of the triangles of a draw list, and the extent of their vertices.
struct Shape {
    float area = 0;
    Rect bounds;
};

// Takes half the cross product of two edges of each triangle, made absolute so that winding does
// not matter. Overlapping triangles count twice, so an area check catches them. The bounds cover
// the listed vertices, whether or not an index uses them.
Shape Measure(const UiDrawList& list) {
    Shape s;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    // Written as i + 2 < size because size() - 2 would wrap round to a huge unsigned number on an
    // empty list.
    for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
        const UiVertex& a = list.vertices[list.indices[i]];
        const UiVertex& b = list.vertices[list.indices[i + 1]];
        const UiVertex& c = list.vertices[list.indices[i + 2]];
        s.area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    for (auto& v : list.vertices) {
        x0 = std::min(x0, v.x);
        y0 = std::min(y0, v.y);
        x1 = std::max(x1, v.x);
        y1 = std::max(y1, v.y);
    }
    if (!list.vertices.empty()) s.bounds = {x0, y0, x1 - x0, y1 - y0};
    return s;
}

class UiImageFill : public ::testing::Test {
protected:
    Engine engine;
    SceneObject* canvas = uitest::MakeCanvas();
    Image* img = uitest::MakeImage(canvas, "Ring", {100, 200, 200, 100});

    UiDrawList Draw() {
        UiDrawList list;
        engine.System<UiSystem>().BuildDrawList(list);
        return list;
    }
    void Fill(Image::FillMethod m, Image::FillOrigin o, float amount, bool clockwise = true) {
        img->type = Image::Type::Filled;
        img->fillMethod = m;
        img->fillOrigin = o;
        img->fillClockwise = clockwise;
        img->SetFillAmount(amount);
    }
};

TEST_F(UiImageFill, HalfLinearFillsCoverTheExpectedSideWithMatchingTextureCoordinates) {
    auto tex = Texture::Create(64, 32);
    img->sprite = Sprite::Create(tex, {0, 0, 64, 32}, {0.5f, 0.5f});
    // The image spans x 100 to 300 and y 200 to 300, with y upwards, so half from the right starts
    // at x 200 and u 0.5. The third row pairs a horizontal fill with an origin off that axis,
    // which is expected to act as Left.
    struct Case {
        Image::FillMethod method;
        Image::FillOrigin origin;
        Rect bounds, uv;
    } cases[] = {
        {Image::FillMethod::Horizontal, Image::FillOrigin::Left, {100, 200, 100, 100}, {0, 0, 0.5f, 1}},
        {Image::FillMethod::Horizontal, Image::FillOrigin::Right, {200, 200, 100, 100}, {0.5f, 0, 0.5f, 1}},
        {Image::FillMethod::Horizontal, Image::FillOrigin::Bottom, {100, 200, 100, 100}, {0, 0, 0.5f, 1}},
        {Image::FillMethod::Vertical, Image::FillOrigin::Bottom, {100, 200, 200, 50}, {0, 0, 1, 0.5f}},
        {Image::FillMethod::Vertical, Image::FillOrigin::Top, {100, 250, 200, 50}, {0, 0.5f, 1, 0.5f}},
    };
    for (auto& c : cases) {
        Fill(c.method, c.origin, 0.5f);
        UiDrawList list = Draw();
        ASSERT_EQ(list.vertices.size(), 4u);
        Shape s = Measure(list);
        EXPECT_EQ(s.bounds, c.bounds);
        EXPECT_EQ(list.vertices[0].u, c.uv.xMin());
        EXPECT_EQ(list.vertices[0].v, c.uv.yMin());
        EXPECT_EQ(list.vertices[2].u, c.uv.xMax());
        EXPECT_EQ(list.vertices[2].v, c.uv.yMax());
        ASSERT_EQ(list.commands.size(), 1u);
        EXPECT_EQ(list.commands[0].texture, tex);
    }
}

TEST_F(UiImageFill, RadialFillSweepsFromItsOriginInTheChosenDirection) {
    const float full = 200 * 100, cx = 200, cy = 250;
    struct Case {
        Image::FillOrigin origin;
        float amount;
        bool clockwise;
        Rect bounds;
    } cases[] = {
        // Half from the bottom: clockwise (seen on screen) sweeps up the left side.
        {Image::FillOrigin::Bottom, 0.5f, true, {100, 200, 100, 100}},
        {Image::FillOrigin::Bottom, 0.5f, false, {200, 200, 100, 100}},
        {Image::FillOrigin::Top, 0.25f, true, {200, 250, 100, 50}},
        {Image::FillOrigin::Left, 0.75f, false, {100, 200, 200, 100}},
    };
    for (auto& c : cases) {
        Fill(Image::FillMethod::Radial360, c.origin, c.amount, c.clockwise);
        UiDrawList list = Draw();
        Shape s = Measure(list);
        // The last case fills 15000 of 20000 yet touches all four sides, so its bounds equal those
        // of a full image and only the area shows the missing quarter.
        EXPECT_NEAR(s.area, full * c.amount, 1e-1f);
        EXPECT_NEAR(s.bounds.x, c.bounds.x, 1e-3f);
        EXPECT_NEAR(s.bounds.y, c.bounds.y, 1e-3f);
        EXPECT_NEAR(s.bounds.width, c.bounds.width, 1e-3f);
        EXPECT_NEAR(s.bounds.height, c.bounds.height, 1e-3f);
        // The fan's first vertex is the centre.
        EXPECT_NEAR(list.vertices[0].x, cx, 1e-3f);
        EXPECT_NEAR(list.vertices[0].y, cy, 1e-3f);
        EXPECT_NEAR(list.vertices[0].u, 0.5f, 1e-5f);
    }
}

TEST_F(UiImageFill, FillAmountStaysWithinZeroAndOneAndAnEmptyFillDrawsNothing) {
    img->SetFillAmount(1.5f);
    EXPECT_EQ(img->fillAmount(), 1.0f);
    img->SetFillAmount(-2);
    EXPECT_EQ(img->fillAmount(), 0.0f);
    Fill(Image::FillMethod::Radial360, Image::FillOrigin::Bottom, 0);
    EXPECT_TRUE(Draw().vertices.empty());
    // A full fill comes first, so the empty list after it is due to the alpha and not to the
    // amount of 0 left from above.
    Fill(Image::FillMethod::Radial360, Image::FillOrigin::Bottom, 1);
    EXPECT_NEAR(Measure(Draw()).area, 200 * 100, 1e-2f);
    img->color.a = 0;  // faded out by an effect: nothing to draw
    EXPECT_TRUE(Draw().vertices.empty());
}

TEST_F(UiImageFill, PreserveAspectCentresTheSpriteAndPlainImagesHaveNoTexture) {
    UiDrawList plain = Draw();
    ASSERT_EQ(plain.commands.size(), 1u);
    EXPECT_EQ(plain.commands[0].texture, nullptr);
    EXPECT_EQ(Measure(plain).bounds, (Rect{100, 200, 200, 100}));

    // A 50 by 50 sprite fits the 200 by 100 rect at scale 2, limited by the height. The 100 units
    // of width left over are split evenly, so x is 100 + 50.
    img->sprite = Sprite::Create(Texture::Create(50, 50));
    img->preserveAspect = true;
    EXPECT_EQ(Measure(Draw()).bounds, (Rect{150, 200, 100, 100}));
}

}  // namespace
