/*
 * Checks which object gets a press: the top-most widget under the pointer, or the play area when
 * no widget takes it. Tests queue input events and run engine frames, then look at click counters,
 * the recorded play area notifications, the polled input state or the draw list. A press belongs
 * to whatever took it until its release, so events need their order, and edge states such as a key
 * going down need a frame of their own. Name lookup, copied handlers and scrollbar dragging are
 * checked on the same fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Input.h"
#include "platform/ui/PlayArea.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/UiSystem.h"
#include "tests/platform/ui/UiTestScene.h"

using namespace engine;
using uitest::MakeButton;
using uitest::MakeImage;

namespace {

class UiRouting : public ::testing::Test {
protected:
    Engine engine;
    SceneObject* canvas = uitest::MakeCanvas();
    std::vector<bool> playArea;  // every notification of the play area, in order

    // The play area sits on a plain object outside the canvas, so it hears only of presses that no
    // widget took. A whole tap there adds true, then false.
    UiRouting() {
        SceneObject::Create("Game")->AddComponent<PlayArea>()->onPress.Add(
            [this](bool down) { playArea.push_back(down); });
    }
    UiSystem& ui() { return engine.System<UiSystem>(); }
    void Down(Vector2 p) { ui().Queue(InputEvent::Pointer(InputEvent::Type::PointerDown, p)); }
    void Up(Vector2 p) { ui().Queue(InputEvent::Pointer(InputEvent::Type::PointerUp, p)); }
    void Move(Vector2 p) { ui().Queue(InputEvent::Pointer(InputEvent::Type::PointerMove, p)); }
    void Key(KeyCode k, bool down) {
        ui().Queue(InputEvent::Key(down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, k));
    }
    // Press in one frame, release in the next, as a quick tap does.
    void Tap(Vector2 p) {
        Down(p);
        engine.Frame();
        Up(p);
        engine.Frame();
    }
};

TEST_F(UiRouting, CoveringWidgetTakesTheClickAndPressesElsewhereReachThePlayArea) {
    int clicks = 0;
    MakeButton(canvas, "Target", {100, 100, 200, 100}, &clicks);
    SceneObject* cover =
        MakeImage(canvas, "Cover", {150, 50, 300, 300})->sceneObject();  // a later sibling: on top

    // The point lies in the target (x 100 to 300, y 100 to 200) and in the cover (x 150 to 450, y
    // 50 to 350), so only the stacking decides.
    Tap({200, 150});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(playArea.empty());  // the cover took the press although it is no button

    Tap({900, 1800});
    EXPECT_EQ(playArea, (std::vector<bool>{true, false}));

    cover->SetActive(false);
    Tap({200, 150});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(playArea.size(), 2u);
}

TEST_F(UiRouting, InactiveButtonIsNeverHitAndNonInteractableOneBlocksWithoutClicking) {
    int inactiveClicks = 0, lockedClicks = 0;
    Button* inactive = MakeButton(canvas, "Inactive", {0, 0, 100, 100}, &inactiveClicks);
    inactive->sceneObject()->SetActive(false);
    // The page starts at y 200, which puts its button under the tap at (50, 250). The button
    // itself stays active; its inactive parent is what must hide it.
    SceneObject* hiddenPage = uitest::MakeRect(canvas, "Page", {0, 200, 1080, 200});
    MakeButton(hiddenPage, "InHiddenPage", {0, 0, 100, 100}, &inactiveClicks);
    hiddenPage->SetActive(false);
    Button* locked = MakeButton(canvas, "Locked", {500, 500, 100, 100}, &lockedClicks);
    locked->interactable = false;

    Tap({50, 50});
    Tap({50, 250});
    EXPECT_EQ(inactiveClicks, 0);
    EXPECT_EQ(playArea, (std::vector<bool>{true, false, true, false}));

    playArea.clear();
    Tap({550, 550});
    EXPECT_EQ(lockedClicks, 0);
    EXPECT_TRUE(playArea.empty());
    EXPECT_EQ(ui().Raycast({550, 550}), locked->sceneObject());

    // The same tap now clicks, which shows that the flag alone had held it back.
    locked->interactable = true;
    Tap({550, 550});
    EXPECT_EQ(lockedClicks, 1);
}

TEST_F(UiRouting, TopMostIsLaterSiblingThenChildThenHigherCanvas) {
    SceneObject* first = MakeImage(canvas, "First", {0, 0, 400, 400})->sceneObject();
    SceneObject* second = MakeImage(canvas, "Second", {200, 0, 400, 400})->sceneObject();
    SceneObject* child = MakeImage(first, "ChildOfFirst", {0, 0, 100, 100})->sceneObject();
    SceneObject* topCanvas = uitest::MakeCanvas("Popup", 5);
    // Made later but sorted under: a canvas with a lower order draws first.
    SceneObject* low = uitest::MakeCanvas("Backdrop", -1);
    MakeImage(low, "Back", {0, 0, 1080, 1920});
    SceneObject* popup = MakeImage(topCanvas, "Dialog", {300, 300, 100, 100})->sceneObject();

    // Each point isolates one rule. (250, 150) lies in First and Second, where the later sibling
    // wins; (350, 350) lies in both of them and in Dialog, where the higher canvas wins; (900,
    // 900) is covered by the backdrop alone.
    struct Case {
        Vector2 at;
        std::string expected;
    } cases[] = {
        {{50, 50}, "ChildOfFirst"}, {{150, 150}, "First"}, {{250, 150}, "Second"},
        {{350, 350}, "Dialog"},     {{900, 900}, "Back"},
    };
    for (auto& c : cases) {
        SceneObject* hit = ui().Raycast(c.at);
        ASSERT_NE(hit, nullptr) << c.expected;
        EXPECT_EQ(hit->name(), c.expected);
    }
    (void)second;
    (void)child;
    (void)popup;
}

TEST_F(UiRouting, PressOnAButtonsLabelClicksItAndReleaseElsewhereDoesNot) {
    int clicks = 0;
    Button* b = MakeButton(canvas, "Play", {100, 100, 400, 200}, &clicks);
    auto* label = uitest::MakeRect(b->sceneObject(), "Label", {0, 0, 400, 200})->AddComponent<Text>();
    label->text = "PLAY";
    // The label fills the button and takes raycasts, so it is the object that gets hit, and the
    // click has to reach the button above it in the tree.
    label->raycastTarget = true;

    Tap({300, 200});
    EXPECT_EQ(clicks, 1);

    // Dragged off and released outside: no click. Dragged off and back: a click.
    Down({300, 200});
    Move({900, 900});
    engine.Frame();
    Up({900, 900});
    engine.Frame();
    EXPECT_EQ(clicks, 1);
    Down({300, 200});
    Move({900, 900});
    engine.Frame();
    // The move and the release share a frame and are handled in order, so the release counts as
    // back on the button.
    Move({310, 210});
    Up({310, 210});
    engine.Frame();
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(playArea.empty());
}

TEST_F(UiRouting, SpaceIsAFingerOnThePlayAreaAndEscapeIsTheBackKeyForOneFrame) {
    // This page would take a pointer press anywhere on the canvas. Space has no position and
    // reaches the play area all the same.
    MakeImage(canvas, "FullPage", {0, 0, 1080, 1920});
    Key(KeyCode::Space, true);
    engine.Frame();
    EXPECT_EQ(playArea, std::vector<bool>{true});
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    // A frame without new events ends the down edge while the held state stays.
    engine.Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Key(KeyCode::Space, false);
    engine.Frame();
    EXPECT_EQ(playArea, (std::vector<bool>{true, false}));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));

    Key(KeyCode::Escape, true);
    engine.Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    engine.Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Key(KeyCode::Escape, false);
    engine.Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_EQ(playArea.size(), 2u);  // Escape is no finger
}

// The pointer and Space count as two fingers. The play area is told of the first one down and the
// last one up, so lifting the pointer while Space is held adds nothing.
TEST_F(UiRouting, TwoFingersOnThePlayAreaNotifyOnceEachWay) {
    Down({500, 500});
    Key(KeyCode::Space, true);
    engine.Frame();
    Up({500, 500});
    engine.Frame();
    EXPECT_EQ(playArea, std::vector<bool>{true});
    Key(KeyCode::Space, false);
    engine.Frame();
    EXPECT_EQ(playArea, (std::vector<bool>{true, false}));
}

TEST_F(UiRouting, PressedAndDisabledTintsReachTheDrawList) {
    Button* b = MakeButton(canvas, "B", {0, 0, 100, 100}, nullptr);
    // Builds a new list on each call, so it shows the tint of that moment. The count check does
    // not stop the test, hence the fallback that keeps an empty list from being indexed.
    auto colourNow = [&] {
        UiDrawList list;
        ui().BuildDrawList(list);
        EXPECT_EQ(list.vertices.size(), 4u);
        return list.vertices.empty() ? Color::clear() : list.vertices[0].color;
    };
    EXPECT_EQ(colourNow(), b->normalColor);
    Down({50, 50});
    engine.Frame();
    EXPECT_EQ(colourNow(), b->pressedColor);
    Up({50, 50});
    engine.Frame();
    // No frame runs before the next check: the disabled tint must come from the flag as it stands
    // when the list is built.
    b->interactable = false;
    EXPECT_EQ(colourNow(), b->disabledColor);
}

class Counter : public ComponentT<Counter> {
public:
    int clicks = 0;
    SceneObject* lastSender = nullptr;
    void OnClick(SceneObject* sender) {
        ++clicks;
        lastSender = sender;
    }
};

TEST_F(UiRouting, CopiedButtonCallsTheCopiedHandlerAndDestroyedTargetsAreSkipped) {
    SceneObject* tpl = SceneObject::CreateTemplate("Row");
    auto* rt = tpl->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->sizeDelta = {100, 100};
    rt->anchoredPosition = {50, 50};
    tpl->AddComponent<Image>();
    auto* counter = tpl->AddComponent<Counter>();
    auto* button = tpl->AddComponent<Button>();
    button->onClick.Add(counter, &Counter::OnClick);
    button->onClick.Add(counter, [](Counter& c, SceneObject*) { c.clicks += 10; });  // e.g. an item's index

    // Both handlers were bound to the template's counter. The copy's handlers must point at the
    // copy's own counter, which gets 1 + 10 = 11 from one tap while the template's stays at 0.
    SceneObject* copy = Instantiate(*tpl, canvas);
    Tap({50, 50});
    EXPECT_EQ(copy->GetComponent<Counter>()->clicks, 11);
    EXPECT_EQ(copy->GetComponent<Counter>()->lastSender, copy);
    EXPECT_EQ(counter->clicks, 0);

    // The button outlives its handlers' target. It still takes the press, so the play area stays
    // silent.
    DestroyImmediate(copy->GetComponent<Counter>());
    Tap({50, 50});  // nothing to call, nothing breaks
    EXPECT_TRUE(playArea.empty());
}

TEST_F(UiRouting, FindWidgetTakesPathsAndTheTopMostOfSharedNames) {
    SceneObject* shop = uitest::MakeRect(canvas, "Shop", {0, 0, 1080, 1920});
    SceneObject* panel = uitest::MakeRect(shop, "Panel", {0, 0, 1080, 1920});
    MakeButton(panel, "CloseButton", {10, 10, 100, 100}, nullptr);
    SceneObject* settings = uitest::MakeRect(canvas, "Settings", {0, 0, 1080, 1920});
    MakeButton(settings, "CloseButton", {500, 500, 100, 100}, nullptr);

    auto centre = [&](const char* path) {
        auto w = ui().FindWidget(path);
        return w ? w->canvasRect.center() : Vector2{-1, -1};
    };
    // Panel lies between the two names, so a path may skip levels, but its names must follow the
    // order of the tree: Panel/Shop finds nothing.
    EXPECT_EQ(centre("Shop/CloseButton"), (Vector2{60, 60}));
    EXPECT_EQ(centre("Settings/CloseButton"), (Vector2{550, 550}));
    EXPECT_EQ(centre("CloseButton"), (Vector2{550, 550}));  // the later one is on top
    EXPECT_EQ(centre("Panel/Shop/CloseButton"), (Vector2{-1, -1}));
    settings->SetActive(false);
    EXPECT_EQ(centre("CloseButton"), (Vector2{60, 60}));
    EXPECT_FALSE(ui().FindWidget("Shop"));  // no graphic, no button: not a widget
    EXPECT_FALSE(ui().FindWidget("Nothing"));
}

TEST_F(UiRouting, DraggingTheScrollbarHandleMovesTheValue) {
    SceneObject* barObj = MakeImage(canvas, "Bar", {0, 0, 1000, 50})->sceneObject();
    auto* bar = barObj->AddComponent<Scrollbar>();
    SceneObject* area = uitest::MakeRect(barObj, "Area", {0, 0, 1000, 50});
    auto* handle =
        uitest::MakeImage(area, "Handle", {0, 0, 0, 0})->sceneObject()->GetComponent<RectTransform>();
    // With no size or offset of its own the handle is exactly as large as its anchor span, so a
    // size of 0.2 gives 200 of the bar's 1000.
    handle->sizeDelta = {0, 0};
    handle->anchoredPosition = {0, 0};
    handle->pivot = {0.5f, 0.5f};
    bar->handleRect = handle;
    bar->SetSize(0.2f);  // the handle is 200 long and travels 800
    std::vector<float> seen;
    bar->onValueChanged.Add([&](float v) { seen.push_back(v); });

    UiDrawList list;
    ui().BuildDrawList(list);
    EXPECT_EQ(handle->canvasRect(), (Rect{0, 0, 200, 50}));

    Down({100, 25});  // on the handle: grabbed where it is
    engine.Frame();
    EXPECT_TRUE(seen.empty());
    // The handle was grabbed at 100, so it moves by 400 of the 800 it can travel, giving 0.5. The
    // pointer's own place on the bar does not count.
    Move({500, 25});
    engine.Frame();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(bar->value(), 0.5f, 1e-5f);
    // 1900 past the grab point is more than the 800 of travel, so the value stops at 1 and the
    // handle at 800.
    Move({2000, 25});
    Up({2000, 25});
    engine.Frame();
    EXPECT_FLOAT_EQ(bar->value(), 1.0f);
    EXPECT_EQ(handle->canvasRect(), (Rect{800, 0, 200, 50}));

    // The handle now covers 800 to 1000. Centred on 100 it covers 0 to 200, which is value 0.
    Tap({100, 25});  // on the bar away from the handle: the handle comes to the finger
    EXPECT_NEAR(bar->value(), 0.0f, 1e-5f);
    EXPECT_TRUE(playArea.empty());
}

}  // namespace
