// Pages that grow in and fade out: only their drawing moves. A page's controls take presses from
// its first frame at their own places, and a closed page's fading snapshot is drawn over what is
// now up but is no object: it takes no press, and the play area under it answers; what the page's
// masks hid stays hidden in it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/RenderSystem.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/Input.h"
#include "platform/ui/PageTransition.h"
#include "platform/ui/PlayArea.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/UiSystem.h"
#include "tests/platform/ui/UiTestScene.h"

using namespace engine;

namespace {

class UiTransition : public ::testing::Test {
protected:
    Engine engine;
    SceneObject* canvas = uitest::MakeCanvas();
    SceneObject* page = uitest::MakeRect(canvas, "Page", {0, 0, 1080, 1920});
    int clicks = 0;
    int playPresses = 0;

    UiTransition() {
        page->AddComponent<PageTransition>();
        // A veil over the whole screen and a button in the middle.
        uitest::MakeImage(page, "Veil", {0, 0, 1080, 1920})->color = {0, 0, 0, 0.5f};
        uitest::MakeButton(page, "Button", {340, 860, 400, 200}, &clicks);
        page->SetActive(false);
        SceneObject::Create("Game")->AddComponent<PlayArea>()->onPress.Add([this](bool down) {
            if (down) ++playPresses;
        });
        engine.Frame();
    }
    UiSystem& ui() { return engine.System<UiSystem>(); }
    UiDrawList Drawn() {
        UiDrawList list;
        ui().BuildDrawList(list);
        return list;
    }
    // The box around the vertices whose colour is the button's (white), and the veil's alpha.
    static Rect ButtonBox(const UiDrawList& l) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const UiVertex& v : l.vertices)
            if (v.color.r > 0.9f) {
                x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x),
                y1 = std::max(y1, v.y);
            }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    static float VeilAlpha(const UiDrawList& l) {
        for (const UiVertex& v : l.vertices)
            if (v.color.r < 0.1f) return v.color.a;
        return 0;
    }
    void Tap(Vector2 p) {
        ui().Queue(InputEvent::Pointer(InputEvent::Type::PointerDown, p));
        engine.Frame();
        ui().Queue(InputEvent::Pointer(InputEvent::Type::PointerUp, p));
        engine.Frame();
    }
};

TEST_F(UiTransition, AnOpeningPageGrowsIntoPlaceWhileItsVeilOnlyFadesAndItsButtonWorksAtOnce) {
    page->SetActive(true);
    engine.Frame();
    const UiDrawList first = Drawn();
    const Rect small = ButtonBox(first);
    // Smaller about the page's middle, the veil still full-screen but fainter.
    EXPECT_LT(small.width, 400 * 0.95f);
    EXPECT_NEAR(small.x + small.width / 2, 540, 1);
    EXPECT_LT(VeilAlpha(first), 0.5f);
    float x0 = 1e9f, x1 = -1e9f;
    for (const UiVertex& v : first.vertices)
        if (v.color.r < 0.1f) x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
    EXPECT_EQ(x0, 0);
    EXPECT_EQ(x1, 1080);
    // Its control answers at its own place from the first frame.
    Tap({560, 960});
    EXPECT_EQ(clicks, 1);

    for (int i = 0; i < 30; ++i) engine.Frame();
    const UiDrawList settled = Drawn();
    EXPECT_NEAR(ButtonBox(settled).width, 400, 0.5f);
    EXPECT_FLOAT_EQ(VeilAlpha(settled), 0.5f);
}

TEST_F(UiTransition, AClosedPageLeavesASnapshotThatFadesOutTakesNoPressesAndGoes) {
    page->SetActive(true);
    for (int i = 0; i < 30; ++i) engine.Frame();
    page->SetActive(false);
    engine.Frame();
    EXPECT_EQ(ui().fadingSnapshots(), 1);
    const UiDrawList fading = Drawn();
    EXPECT_NEAR(ButtonBox(fading).width, 400, 0.5f);  // its last look, where it stood
    const float early = VeilAlpha(fading);
    EXPECT_GT(early, 0.1f);
    EXPECT_LT(early, 0.5f);
    // No object under the finger: the press reaches the play area, not the button that was there.
    Tap({560, 960});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(playPresses, 1);
    EXPECT_EQ(ui().Raycast({560, 960}), nullptr);
    EXPECT_LT(VeilAlpha(Drawn()), early);
    // Gone within the quarter second (a frame is 1/60 s).
    for (int i = 0; i < 14; ++i) engine.Frame();
    EXPECT_EQ(ui().fadingSnapshots(), 0);
    EXPECT_TRUE(Drawn().vertices.empty());
}

TEST_F(UiTransition, AClosedPagesSnapshotKeepsWhatItsMasksHid) {
    // A strip 600 wide in a 200-wide masked window, as a scrolling list's entries.
    Image* window = uitest::MakeImage(page, "Window", {0, 0, 200, 200});
    window->color = Color::clear();
    window->sceneObject()->AddComponent<RectMask>();
    uitest::MakeImage(window->sceneObject(), "Strip", {0, 0, 600, 200})->color = {0.5f, 1, 0.5f, 1};
    page->SetActive(true);
    for (int i = 0; i < 30; ++i) engine.Frame();
    page->SetActive(false);
    engine.Frame();
    const UiDrawList fading = Drawn();
    float right = 0;
    for (const UiVertex& v : fading.vertices)
        if (v.color.g > 0.9f && v.color.r > 0.4f && v.color.r < 0.6f) right = std::max(right, v.x);
    EXPECT_NEAR(right, 200, 0.5f);
}

// A card known opaque over its middle hides the veil there once it stands whole and unfaded: the
// veil is drawn around it; while the page grows in, fading, the veil is drawn whole under it.
TEST_F(UiTransition, ASettledOpaqueCardCutsTheVeilUnderItButNotWhileItFadesIn) {
    Image* card = uitest::MakeImage(page, "Card", {140, 460, 800, 1000});
    card->color = {0.5f, 0.5f, 1, 1};
    card->solidPart = {0.125f, 0.1f, 0.75f, 0.8f};
    auto veilArea = [](const UiDrawList& l) {
        float area = 0;
        for (size_t i = 0; i + 3 <= l.indices.size(); i += 3) {
            const UiVertex &a = l.vertices[l.indices[i]], &b = l.vertices[l.indices[i + 1]],
                           &c = l.vertices[l.indices[i + 2]];
            if (a.color.r < 0.1f)
                area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
        }
        return area;
    };
    page->SetActive(true);
    engine.Frame();
    EXPECT_FLOAT_EQ(veilArea(Drawn()), 1080 * 1920);
    for (int i = 0; i < 30; ++i) engine.Frame();
    EXPECT_FLOAT_EQ(veilArea(Drawn()), 1080 * 1920 - 600 * 800);
}

// A headless renderer whose frames nobody reads shows nothing: a closing page leaves no picture
// there, until its figures are read (as --stats does), when snapshots count again.
TEST_F(UiTransition, AHeadlessRunThatShowsNothingKeepsNoSnapshot) {
    RenderSystem* renderer = RenderSystem::Install(engine, RenderSystem::Backend::Null);
    auto closeOnce = [&] {
        page->SetActive(true);
        for (int i = 0; i < 30; ++i) engine.Frame();
        page->SetActive(false);
        engine.Frame();
        return ui().fadingSnapshots();
    };
    EXPECT_EQ(closeOnce(), 0);
    renderer->lastFrame();
    EXPECT_EQ(closeOnce(), 1);
}

}  // namespace
