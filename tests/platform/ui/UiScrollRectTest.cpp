#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/PlayArea.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiSystem.h"
#include "tests/platform/ui/UiTestScene.h"

using namespace engine;

namespace {

// A 500x200 viewport at the canvas's corner showing a strip of three 500-wide buttons.
class UiScrollRect : public ::testing::Test {
protected:
    Engine engine;
    SceneObject* canvas = uitest::MakeCanvas();
    ScrollRect* view = nullptr;
    Scrollbar* bar = nullptr;
    int clicks[3] = {0, 0, 0};
    std::vector<bool> playArea;

    UiScrollRect() {
        auto* viewport = uitest::MakeImage(canvas, "Viewport", {0, 0, 500, 200});
        viewport->color = Color::clear();  // takes presses between the entries, draws nothing
        SceneObject* vo = viewport->sceneObject();
        vo->AddComponent<RectMask>();
        view = vo->AddComponent<ScrollRect>();
        SceneObject* content = uitest::MakeRect(vo, "Content", {0, 0, 1500, 200});
        view->content = content->GetComponent<RectTransform>();
        for (int i = 0; i < 3; ++i)
            uitest::MakeButton(content, "Item" + std::to_string(i), {500.0f * i, 0, 500, 200}, &clicks[i]);

        SceneObject* barObj = uitest::MakeImage(canvas, "Bar", {0, 300, 500, 20})->sceneObject();
        bar = barObj->AddComponent<Scrollbar>();
        bar->handleRect =
            uitest::MakeImage(barObj, "Handle", {0, 0, 0, 0})->sceneObject()->GetComponent<RectTransform>();
        view->horizontalScrollbar = bar;
        SceneObject::Create("Game")->AddComponent<PlayArea>()->onPress.Add(
            [this](bool d) { playArea.push_back(d); });
    }
    UiSystem& ui() { return engine.System<UiSystem>(); }
    void Send(InputEvent::Type t, Vector2 p) { ui().Queue(InputEvent::Pointer(t, p)); }
    void Tap(Vector2 p) {
        Send(InputEvent::Type::PointerDown, p);
        engine.Frame();
        Send(InputEvent::Type::PointerUp, p);
        engine.Frame();
    }
    float ItemX(int i) {
        return canvas->Find("Viewport/Content/Item" + std::to_string(i))
            ->GetComponent<RectTransform>()
            ->canvasRect()
            .x;
    }
};

TEST_F(UiScrollRect, DragScrollsInsteadOfClickingAndTheBarFollows) {
    Tap({250, 100});
    EXPECT_EQ(clicks[0], 1);

    std::vector<float> values;
    bar->onValueChanged.Add([&](float v) { values.push_back(v); });
    Send(InputEvent::Type::PointerDown, {400, 100});
    engine.Frame();
    Send(InputEvent::Type::PointerMove, {390, 100});  // under the threshold: still a press
    engine.Frame();
    EXPECT_TRUE(values.empty());
    Send(InputEvent::Type::PointerMove, {-100, 100});
    Send(InputEvent::Type::PointerUp, {-100, 100});
    engine.Frame();
    EXPECT_EQ(clicks[0], 1);  // the drag took the press
    EXPECT_NEAR(bar->value(), 0.5f, 1e-5f);
    ASSERT_FALSE(values.empty());
    EXPECT_NEAR(ItemX(1), 0, 1e-3f);
    Tap({250, 100});
    EXPECT_EQ(clicks[1], 1);

    // The bar set from code (a snapping list) moves the content at the next layout.
    bar->SetValue(1);
    Tap({250, 100});
    EXPECT_EQ(clicks[2], 1);
    EXPECT_NEAR(ItemX(2), 0, 1e-3f);
    EXPECT_TRUE(playArea.empty());
}

TEST_F(UiScrollRect, MaskHidesAndShieldsWhatScrolledAway) {
    bar->SetValue(0.25f);  // content at -250: item 0 half out on the left, item 1 half hidden on the right
    UiDrawList list;
    ui().BuildDrawList(list);
    float area = 0;
    for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
        const UiVertex &a = list.vertices[list.indices[i]], &b = list.vertices[list.indices[i + 1]],
                       &c = list.vertices[list.indices[i + 2]];
        if (a.y > 250) continue;  // the scroll bar
        EXPECT_GE(std::min({a.x, b.x, c.x}), -1e-3f);
        EXPECT_LE(std::max({a.x, b.x, c.x}), 500 + 1e-3f);
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    // The clear viewport is no geometry; what is left is 250 of item 0 and 250 of item 1.
    EXPECT_NEAR(area, 500 * 200, 1);

    // Item 1's hidden half, at 600, is outside the mask: the press reaches the play area.
    Tap({600, 100});
    EXPECT_EQ(clicks[1], 0);
    EXPECT_EQ(playArea, (std::vector<bool>{true, false}));
    // The visible part of a half-hidden widget is where a script clicks it.
    auto w = ui().FindWidget("Item1");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->canvasRect, (Rect{250, 0, 250, 200}));
}

TEST_F(UiScrollRect, TheWheelScrollsTheViewUnderThePointerAndAnItemOutOfSightIsScrolledIntoReach) {
    // Away from the view the wheel moves nothing; over it, the view moves toward the content's
    // right end by the wheel's amount (a quarter of the 1000 it can travel), and stops at the end.
    ui().Queue(InputEvent::Wheel({700, 100}, {250, 0}));
    engine.Frame();
    EXPECT_EQ(bar->value(), 0);
    ui().Queue(InputEvent::Wheel({250, 100}, {250, 0}));
    engine.Frame();
    EXPECT_NEAR(bar->value(), 0.25f, 1e-5f);
    EXPECT_NEAR(ItemX(0), -250, 1e-3f);
    ui().Queue(InputEvent::Wheel({250, 100}, {5000, 0}));
    engine.Frame();
    EXPECT_EQ(bar->value(), 1);

    // Item 0 is out of sight: the scroll that brings it back, applied as any wheel, leaves it
    // filling the view, where the press reaches it. In view, it needs none.
    SceneObject* first = canvas->Find("Viewport/Content/Item0");
    const auto reveal = ui().ScrollToShow(*first);
    ASSERT_TRUE(reveal);
    EXPECT_NEAR(reveal->delta.x, -1000, 1e-3f);
    ui().Queue(*reveal);
    engine.Frame();
    EXPECT_NEAR(ItemX(0), 0, 1e-3f);
    Tap({250, 100});
    EXPECT_EQ(clicks[0], 1);
    EXPECT_FALSE(ui().ScrollToShow(*first));
    // Half hidden on the right: the least scroll that shows it whole.
    bar->SetValue(0.25f);
    const auto second = ui().ScrollToShow(*canvas->Find("Viewport/Content/Item1"));
    ASSERT_TRUE(second);
    EXPECT_NEAR(second->delta.x, 250, 1e-3f);
    // Outside any scrolling view there is nothing to scroll.
    EXPECT_FALSE(ui().ScrollToShow(*canvas->Find("Bar")));
    EXPECT_TRUE(playArea.empty());
}

}  // namespace
