/*
 * Runs the windowed loop against a GL renderer and checks both directions: a mouse click queued in
 * window pixels reaches a button, and the button's colour appears in a screenshot. The fixture
 * installs the renderer first, since the test needs its viewport to work out where to click.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <SDL.h>

#include <cstdlib>

#include "platform/app/AppContext.h"
#include "platform/app/StateDump.h"
#include "platform/app/WindowedLoop.h"
#include "platform/render/RenderSystem.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/PlayArea.h"
#include "tests/platform/ui/UiTestScene.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

// The windowed loop over a real GL window (the display's, else SDL's offscreen driver): window
// pixels reach the widgets through the renderer's letterbox mapping, and the interface is drawn.
class UiWindowedGl : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        // An empty DISPLAY counts as no display.
        bool hasDisplay = display && *display;
        renderer = RenderSystem::Install(
            engine, hasDisplay ? RenderSystem::Backend::Gl : RenderSystem::Backend::GlOffscreen);
        if (!renderer && hasDisplay)
            renderer = RenderSystem::Install(engine, RenderSystem::Backend::GlOffscreen);
        // Skipping in SetUp also keeps the test body from running, so the body can use renderer
        // without a null check.
        if (!renderer) GTEST_SKIP() << "no GL display or offscreen driver on this machine";
    }

    static void PushMouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }

    testsupport::TempDir dir;
    Engine engine;
    RenderSystem* renderer = nullptr;
    AppOptions options;
    PreferenceStore store{""};
    ScriptCommands commands;
    // Members are built in declaration order, so engine and store must stay above dump, and all
    // five arguments above ctx.
    StateDump dump{engine, store};
    AppContext ctx{engine, options, store, commands, dump};
};

TEST_F(UiWindowedGl, WindowClicksReachWidgetsAndTheInterfaceIsDrawn) {
    SceneObject* canvas = uitest::MakeCanvas();
    int clicks = 0;
    Button* b = uitest::MakeButton(canvas, "Btn", {100, 100, 200, 100}, &clicks);
    b->GetComponent<Image>()->color = {1, 0, 0, 1};
    std::vector<bool> play;
    SceneObject::Create("Game")->AddComponent<PlayArea>()->onPress.Add([&](bool d) { play.push_back(d); });

    // The window pixel over the button's centre (200, 150), inside the letterboxed view.
    Rect view = renderer->viewport();
    int wx = static_cast<int>(view.x + 200.0f / UiDrawList::kCanvasWidth * view.width);
    // Canvas y runs up and window y runs down, hence the 1 - ...; the cast drops the fraction,
    // which the tolerance of 4 below allows for.
    int wy = static_cast<int>(view.y + (1 - 150.0f / UiDrawList::kCanvasHeight) * view.height);
    Vector2 back = renderer->WindowToCanvas(wx, wy);
    ASSERT_NEAR(back.x, 200, 4);
    ASSERT_NEAR(back.y, 150, 4);

    PushMouse(SDL_MOUSEBUTTONDOWN, wx, wy);
    PushMouse(SDL_MOUSEBUTTONUP, wx, wy);
    options.frames = 3;
    RunWindowedLoop(ctx, {});
    EXPECT_EQ(clicks, 1);
    // The button takes the press, so the play area hears nothing.
    EXPECT_TRUE(play.empty());

    std::string png = dir.file("ui.png");
    ASSERT_TRUE(renderer->Screenshot(png));
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels fixes the stride used by at(), whatever n reports.
    unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    auto at = [&](int x, int y) { return px + (static_cast<size_t>(y) * w + x) * 4; };
    unsigned char* inside = at(wx, wy);
    EXPECT_GT(inside[0], 200);
    EXPECT_LT(inside[1], 40);
    // Steps 40 pixels up, or down near the top edge to stay in the image; this clears the button
    // only while its half height, 50 canvas units, covers fewer than 40 pixels.
    unsigned char* outside = at(wx, wy > 40 ? wy - 40 : wy + 40);
    EXPECT_FALSE(outside[0] > 200 && outside[1] < 40);
    stbi_image_free(px);
}

}  // namespace
