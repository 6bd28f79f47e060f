/*
 * Checks how anchors, pivot, position, size, transform and the canvas's reference resolution
 * combine into a widget's rect on a 1080 by 1920 canvas. A helper builds rects from raw layout
 * values, and results are compared within a small tolerance. The scaling test also follows the
 * result into a child, the draw list and hit testing.
 */
#include <gtest/gtest.h>

#include "platform/ui/UiSystem.h"
#include "tests/platform/ui/UiTestScene.h"

using namespace engine;

namespace {

void ExpectRect(const Rect& actual, const Rect& expected, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

class UiLayout : public ::testing::Test {
protected:
    Engine engine;
    SceneObject* canvas = uitest::MakeCanvas();

    RectTransform* Add(SceneObject* parent, Vector2 amin, Vector2 amax, Vector2 pivot, Vector2 pos,
                       Vector2 size) {
        auto* rt = SceneObject::Create("R", parent)->AddComponent<RectTransform>();
        rt->SetAnchors(amin, amax);
        rt->pivot = pivot;
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return rt;
    }
};

TEST_F(UiLayout, AnchorsPivotsAndSizesGiveCanvasRects) {
    // Size is the anchor span times the parent's size, plus the size delta; the pivot sits at its
    // own fraction between the anchors, moved by the position. The bottom strip is thus 1080 - 100
    // = 980 wide, with x at 540 - 490 = 50.
    struct Case {
        const char* what;
        Vector2 amin, amax, pivot, pos, size;
        Rect expected;
    } cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}},
        {"top right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {970, 1860, 100, 50}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {-100, 150}, {50, 30, 980, 150}},
        {"pivot at the left",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0.5f},
         {0, 0},
         {200, 100},
         {540, 910, 200, 100}},
        {"whole screen", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}},
    };
    for (auto& c : cases)
        ExpectRect(Add(canvas, c.amin, c.amax, c.pivot, c.pos, c.size)->canvasRect(), c.expected, c.what);

    auto* inset = Add(canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The insets run left, bottom, right, top: 1080 - 10 - 30 = 1040 and 1920 - 20 - 40 = 1860.
    inset->Stretch(10, 20, 30, 40);
    ExpectRect(inset->canvasRect(), {10, 20, 1040, 1860}, "stretch");

    auto* parent = Add(canvas, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 400});
    auto* child = Add(parent->sceneObject(), {0.25f, 0.25f}, {0.75f, 0.75f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    ExpectRect(child->canvasRect(), {200, 200, 200, 200}, "nested");
    ExpectRect(child->rect(), {-100, -100, 200, 200}, "own rect around the pivot");

    // A banner's height set with its anchors kept.
    auto* strip = Add(canvas, {0, 0}, {1, 0.1f}, {0.5f, 0}, {0, 0}, {0, 0});
    // The anchors alone span 0.1 * 1920 = 192, so a height of 150 needs a size delta of -42.
    strip->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 150);
    ExpectRect(strip->canvasRect(), {0, 0, 1080, 150}, "height with anchors kept");
}

TEST_F(UiLayout, ScaledButtonShrinksAroundItsPivotWithItsChildren) {
    int clicks = 0;
    Button* b = uitest::MakeButton(canvas, "B", {440, 910, 200, 100}, &clicks);
    SceneObject* label = SceneObject::Create("Label", b->sceneObject());
    label->AddComponent<RectTransform>()->Stretch();
    // The centre (540, 960) stays put: 540 - 180 / 2 = 450 and 960 - 90 / 2 = 915.
    b->transform().SetLocalScale({0.9f, 0.9f, 0.9f});
    ExpectRect(b->GetComponent<RectTransform>()->canvasRect(), {450, 915, 180, 90}, "shrunk in place");
    ExpectRect(label->GetComponent<RectTransform>()->canvasRect(), {450, 915, 180, 90}, "child follows");

    UiDrawList list;
    engine.System<UiSystem>().BuildDrawList(list);
    // The label has no graphic, so the button's quad is the only geometry.
    ASSERT_EQ(list.vertices.size(), 4u);
    EXPECT_NEAR(list.vertices[0].x, 450, 1e-3f);
    EXPECT_NEAR(list.vertices[2].y, 1005, 1e-3f);

    // Hit testing follows the drawn size: the unscaled edge misses, the scaled inside hits.
    EXPECT_EQ(engine.System<UiSystem>().Raycast({445, 960}), nullptr);
    EXPECT_EQ(engine.System<UiSystem>().Raycast({455, 960}), b->sceneObject());

    // A bottom-left pivot keeps that corner in place; z (0 in a flattened scale) plays no part.
    b->GetComponent<RectTransform>()->pivot = {0, 0};
    // The position places the pivot, so a pivot moved to the corner needs a new position to keep
    // the unscaled rect where it was.
    b->GetComponent<RectTransform>()->anchoredPosition = {440, 910};
    b->transform().SetLocalScale({0.5f, 0.5f, 0});
    ExpectRect(b->GetComponent<RectTransform>()->canvasRect(), {440, 910, 100, 50}, "bottom-left pivot");

    // The scale goes back to 1 first so that only the offset shows. It adds to the anchored
    // position: 440 + 10 and 910 - 20.
    b->transform().SetLocalScale({1, 1, 1});
    b->transform().SetLocalPosition({10, -20, 0});
    ExpectRect(b->GetComponent<RectTransform>()->canvasRect(), {450, 890, 200, 100},
               "moved by the transform");
}

TEST_F(UiLayout, ReferenceResolutionScalesLayoutUnitsOntoTheCanvas) {
    Canvas* c = canvas->GetComponent<Canvas>();
    // Half of 1080 by 1920, so one layout unit is two canvas units: position 10 becomes 20, and
    // 100 by 50 becomes 200 by 100.
    c->referenceResolution = {540, 960};
    auto* rt = Add(canvas, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 50});
    ExpectRect(rt->canvasRect(), {20, 20, 200, 100}, "half resolution");
    EXPECT_FLOAT_EQ(c->scaleFactor(), 2.0f);
    auto* full = Add(canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    ExpectRect(full->rect(), {-270, -480, 540, 960}, "the screen in layout units");
    ExpectRect(full->canvasRect(), {0, 0, 1080, 1920}, "the screen on the canvas");
}

}  // namespace
