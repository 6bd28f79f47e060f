#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/app/AppContext.h"
#include "platform/app/InputCommands.h"
#include "platform/app/StateDump.h"
#include "platform/app/WindowedLoop.h"
#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Input.h"
#include "platform/ui/PlayArea.h"
#include "platform/ui/UiSystem.h"
#include "tests/platform/ui/UiTestScene.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

// The windowed loop with SDL's event queue but no window: events pushed here stand for the
// window's, read as canvas-sized window pixels.
class UiWindowedLoop : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    testsupport::TempDir dir;
    Engine engine;
    AppOptions options;
    PreferenceStore store{""};
    ScriptCommands commands;
    StateDump dump{engine, store};
    AppContext ctx{engine, options, store, commands, dump};

    std::vector<ScriptLine> Script(const std::string& text) {
        RegisterCoreCommands(commands);
        RegisterInputCommands(commands);
        std::string error;
        auto lines = commands.Parse(text, "s", error);
        EXPECT_TRUE(lines) << error;
        return lines ? *lines : std::vector<ScriptLine>{};
    }
    static void Push(Uint32 type, int x = 0, int y = 0, SDL_Keycode key = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP) {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        } else if (type == SDL_KEYDOWN || type == SDL_KEYUP) {
            e.key.keysym.sym = key;
        }
        SDL_PushEvent(&e);
    }
};

TEST_F(UiWindowedLoop, MouseIsTheFingerAndClosingTheWindowQuits) {
    SceneObject* canvas = uitest::MakeCanvas();
    int clicks = 0;
    uitest::MakeButton(canvas, "Btn", {100, 100, 200, 100}, &clicks);
    std::vector<bool> play;
    SceneObject::Create("Game")->AddComponent<PlayArea>()->onPress.Add([&](bool d) { play.push_back(d); });

    // Window y counts from the top: the button's centre (200, 150) is at window y 1770.
    Push(SDL_MOUSEBUTTONDOWN, 200, 1770);
    Push(SDL_MOUSEBUTTONUP, 200, 1770);
    Push(SDL_MOUSEBUTTONDOWN, 900, 100);
    ctx.perFrame.push_back([](AppContext& c) {
        if (c.engine.clock().frameCount == 1) Push(SDL_MOUSEBUTTONUP, 900, 100);
        if (c.engine.clock().frameCount == 2) Push(SDL_QUIT);
    });
    RunWindowedLoop(ctx, {});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(play, (std::vector<bool>{true, false}));
    EXPECT_EQ(ctx.end, AppContext::End::Quit);
    EXPECT_EQ(engine.clock().frameCount, 2);
}

TEST_F(UiWindowedLoop, SpaceEscapeAndF12) {
    engine.app().dataPath = dir.path().string();
    std::string shot;
    ctx.screenshot = [&](const std::string& path) {
        shot = path;
        return true;
    };
    LogCapture log;
    struct Seen {
        bool play, back;
    };
    std::vector<Seen> seen;
    Push(SDL_KEYDOWN, 0, 0, SDLK_SPACE);
    Push(SDL_KEYDOWN, 0, 0, SDLK_ESCAPE);
    Push(SDL_KEYDOWN, 0, 0, SDLK_F12);
    ctx.perFrame.push_back([&](AppContext& c) {
        seen.push_back({c.engine.System<UiSystem>().playAreaPressed(), Input::GetKeyDown(KeyCode::Escape)});
        if (c.engine.clock().frameCount == 1) {
            Push(SDL_KEYUP, 0, 0, SDLK_SPACE);
            Push(SDL_KEYUP, 0, 0, SDLK_ESCAPE);
        }
        if (c.engine.clock().frameCount == 2) Push(SDL_QUIT);
    });
    RunWindowedLoop(ctx, {});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].play);
    EXPECT_TRUE(seen[0].back);
    EXPECT_FALSE(seen[1].play);
    EXPECT_FALSE(seen[1].back);
    std::filesystem::path p(shot);
    EXPECT_EQ(p.parent_path(), dir.path());
    EXPECT_EQ(p.filename().string().rfind("screenshot-", 0), 0u) << shot;
    EXPECT_EQ(p.extension(), ".png");
    EXPECT_TRUE(log.Contains("screenshot saved: " + shot));
}

// A minimised window takes the game off the screen as a phone does: the finger on the play area
// lifted, the background notification, no frame and no game time until the window is back, then
// the time away passed as real time (and told to whoever records it) and the foreground
// notification. Alt+Enter is the window's own (fullscreen): the game never sees its Enter.
TEST_F(UiWindowedLoop, AMinimisedWindowTakesTheGameOffTheScreenUntilItIsBack) {
    std::vector<bool> play;
    SceneObject::Create("Game")->AddComponent<PlayArea>()->onPress.Add([&](bool d) { play.push_back(d); });
    struct Seen {
        AppEvent event;
        int64_t frame;
        double time, realTime;
    };
    std::vector<Seen> seen;
    engine.SubscribeAppEvents([&](AppEvent e) {
        seen.push_back({e, engine.clock().frameCount, engine.clock().time, engine.clock().realTime});
    });
    std::vector<double> away;
    ctx.onAway.push_back([&](double s) { away.push_back(s); });
    auto window = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        SDL_PushEvent(&e);
    };
    std::thread restorer;
    Push(SDL_MOUSEBUTTONDOWN, 900, 100);
    SDL_Event altEnter{};
    altEnter.type = SDL_KEYDOWN;
    altEnter.key.keysym.sym = SDLK_RETURN;
    altEnter.key.keysym.mod = KMOD_LALT;
    SDL_PushEvent(&altEnter);
    bool enterSeen = false;
    ctx.perFrame.push_back([&](AppContext& c) {
        const int64_t frame = c.engine.clock().frameCount;
        enterSeen = enterSeen || Input::GetKey(KeyCode::Return);
        if (frame == 2) {
            window(SDL_WINDOWEVENT_MINIMIZED);
            // Back after a while, from another thread, as the window manager would send it.
            restorer = std::thread([window] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                window(SDL_WINDOWEVENT_RESTORED);
            });
        }
        if (frame == 4) Push(SDL_QUIT);
    });
    RunWindowedLoop(ctx, {});
    restorer.join();

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].event, AppEvent::Background);
    EXPECT_EQ(seen[1].event, AppEvent::Foreground);
    EXPECT_EQ(seen[1].frame, seen[0].frame) << "no frame while away";
    EXPECT_EQ(seen[1].time, seen[0].time);
    ASSERT_EQ(away.size(), 1u);
    // The minimise is seen at the next frame's events, up to one paced frame after it was sent.
    EXPECT_GE(away[0], 0.3 - 1.5 / 60);
    EXPECT_EQ(seen[1].realTime, seen[0].realTime + away[0]);
    // The frame after the return is one frame long, the finger lifted in it.
    EXPECT_LT(engine.clock().time - seen[1].time, 0.2);
    EXPECT_EQ(play, (std::vector<bool>{true, false}));
    EXPECT_FALSE(enterSeen);
}

TEST_F(UiWindowedLoop, ScriptsPlayAndTheFrameBudgetEndsTheRun) {
    SceneObject* canvas = uitest::MakeCanvas();
    int clicks = 0;
    uitest::MakeButton(canvas, "Btn", {100, 100, 200, 100}, &clicks);
    RunWindowedLoop(ctx, Script("click Btn\nclick Btn\n"));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(ctx.end, AppContext::End::Quit);

    ctx.end = AppContext::End::Running;
    options.frames = engine.clock().frameCount + 3;
    RunWindowedLoop(ctx, {});
    EXPECT_EQ(engine.clock().frameCount, *options.frames);
}

}  // namespace
