#include "platform/app/WindowedLoop.h"

#include <SDL.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <thread>

#include <imgui.h>

#include "platform/app/DesktopWindow.h"
#include "platform/app/MainLoop.h"
#include "platform/app/RunStats.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/net/WebWorker.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiSystem.h"

namespace engine {

namespace {

// Frames a second of a window whose scene has not set a target frame rate.
constexpr int kDisplayRefreshRate = 60;

using SteadyClock = std::chrono::steady_clock;

KeyCode KeyOf(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_F12:
            return KeyCode::F12;
        default:
            return KeyCode::None;
    }
}

// "screenshot-20270301-100000.png" in the data directory, numbered when that name is taken.
std::string ScreenshotPath(const std::string& dataDir) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path dir(dataDir.empty() ? "." : dataDir);
    std::filesystem::path path = dir / ("screenshot-" + std::string(stamp) + ".png");
    // A directory that cannot be looked into ends the search; writing the picture then says why.
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(path, ec) && !ec; ++n)
        path = dir / ("screenshot-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
    return path.string();
}

void TakeScreenshot(AppContext& ctx, RenderSystem* renderer) {
    std::string path = ScreenshotPath(ctx.engine.app().dataPath);
    bool ok = ctx.screenshot ? ctx.screenshot(path) : renderer && renderer->Screenshot(path);
    if (ok)
        Log::Info("screenshot saved: " + path);
    else
        Log::Error("screenshot: could not write " + path);
}

void Quit(AppContext& ctx) {
    if (ctx.end == AppContext::End::Running) ctx.end = AppContext::End::Quit;
}

// Window pixels (top-left origin) to canvas pixels; with no window, the pixels are taken as
// canvas pixels counted from the top.
Vector2 ToCanvas(RenderSystem* renderer, int x, int y) {
    if (renderer) return renderer->WindowToCanvas(x, y);
    return {static_cast<float>(x), UiDrawList::kCanvasHeight - static_cast<float>(y)};
}

// What the player holds down through the window: lifted for the game when the window goes away,
// as a phone lifts the touches of an app that leaves the screen.
struct Held {
    bool pointer = false, space = false;
    Vector2 at;
    void Lift(UiSystem& ui) {
        using T = InputEvent::Type;
        if (pointer) ui.Queue(InputEvent::Pointer(T::PointerUp, at));
        if (space) ui.Queue(InputEvent::Key(T::KeyUp, KeyCode::Space));
        pointer = space = false;
    }
};

void PumpEvents(AppContext& ctx, RenderSystem* renderer, UiSystem& ui, DesktopWindow& window, Held& held,
                const std::function<void()>& toggleOverlay) {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        if (renderer) renderer->ProcessEvent(ev);
        if (window.Handle(ev)) continue;
        using T = InputEvent::Type;
        switch (ev.type) {
            case SDL_QUIT:
                Quit(ctx);
                break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_CLOSE) Quit(ctx);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (ev.button.button != SDL_BUTTON_LEFT) break;
                bool down = ev.type == SDL_MOUSEBUTTONDOWN;
                // A press on a developer window is that window's; a release always goes through,
                // so no finger stays down.
                if (down && renderer && renderer->immediateModeWantsPointer()) break;
                held.pointer = down;
                held.at = ToCanvas(renderer, ev.button.x, ev.button.y);
                ui.Queue(InputEvent::Pointer(down ? T::PointerDown : T::PointerUp, held.at));
                break;
            }
            case SDL_MOUSEMOTION:
                if (held.pointer) held.at = ToCanvas(renderer, ev.motion.x, ev.motion.y);
                ui.Queue(InputEvent::Pointer(T::PointerMove, ToCanvas(renderer, ev.motion.x, ev.motion.y)));
                break;
            case SDL_MOUSEWHEEL: {
                // A notch of the wheel scrolls the list under the pointer by a few lines' worth.
                constexpr float kNotch = 140;
                const float notches =
                    ev.wheel.preciseY * (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1);
                if (notches == 0) break;
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                ui.Queue(InputEvent::Wheel(ToCanvas(renderer, x, y), {0, notches * kNotch}));
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (ev.key.repeat) break;
                // F3 shows and hides the frame figures; the game never sees it.
                if (ev.key.keysym.sym == SDLK_F3) {
                    if (ev.type == SDL_KEYDOWN) toggleOverlay();
                    break;
                }
                KeyCode key = KeyOf(ev.key.keysym.sym);
                if (key == KeyCode::None) break;
                bool down = ev.type == SDL_KEYDOWN;
                if (down && renderer && renderer->immediateModeWantsKeyboard()) break;
                if (key == KeyCode::F12 && down) TakeScreenshot(ctx, renderer);
                if (key == KeyCode::Space) held.space = down;
                ui.Queue(InputEvent::Key(down ? T::KeyDown : T::KeyUp, key));
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace

void RunWindowedLoop(AppContext& ctx, const std::vector<ScriptLine>& script) {
    ScriptPlayer player(ctx, script);
    UiSystem& ui = ctx.engine.System<UiSystem>();
    RenderSystem* renderer = RenderSystem::Get();
    if (!renderer || !renderer->window())
        Log::Warning("windowed loop: no window is open; only a script drives this run");
    // Vsync under the pacing below, where the context allows it.
    const bool visible = renderer && renderer->backend() == RenderSystem::Backend::Gl;
    if (visible && SDL_GL_GetCurrentContext()) SDL_GL_SetSwapInterval(1);
    DesktopWindow window(visible ? renderer->window() : nullptr,
                         renderer ? renderer->windowOptions() : RenderWindowOptions{}, ctx.windowStateFile);
    Held held;
    bool away = false;

    // The frame figures over the game while F3 has them shown (Dear ImGui runs only then).
    int overlayDrawer = 0;
    const auto toggleOverlay = [&] {
        RenderSystem* r = RenderSystem::Get();
        if (!r || !ctx.stats) return;
        if (overlayDrawer) {
            r->RemoveImmediateModeDrawer(overlayDrawer);
            overlayDrawer = 0;
            return;
        }
        overlayDrawer = r->AddImmediateModeDrawer([stats = ctx.stats] {
            ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_Always);
            ImGui::SetNextWindowBgAlpha(0.6f);
            ImGui::Begin("Frame figures", nullptr,
                         ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                             ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoFocusOnAppearing);
            ImGui::TextUnformatted(stats->OverlayText().c_str());
            ImGui::End();
        });
    };

    auto last = SteadyClock::now();
    auto deadline = last;
    SteadyClock::time_point awaySince;
    while (true) {
        renderer = RenderSystem::Get();
        PumpEvents(ctx, renderer, ui, window, held, toggleOverlay);
        if (ctx.end != AppContext::End::Running) break;
        window.Settle();

        // Minimised or hidden, the game leaves the screen as a phone's app does: the touches
        // lifted, the background notifications (the store saves), no frames and the game's clock
        // still, the loop woken by the window's events at most four times a second. Back, the
        // time away passes as real time only and the foreground notifications follow.
        if (window.away() != away) {
            away = window.away();
            const auto now = SteadyClock::now();
            if (away) {
                held.Lift(ui);
                ctx.engine.NotifyAppEvent(AppEvent::Background);
                window.Save();
                awaySince = now;
            } else {
                const double gone = std::chrono::duration<double>(now - awaySince).count();
                ctx.engine.PassRealTime(gone);
                for (auto& f : ctx.onAway) f(gone);
                ctx.engine.NotifyAppEvent(AppEvent::Foreground);
                // The next frame is one frame long: the time away is not the game's.
                last = now - std::chrono::duration_cast<SteadyClock::duration>(
                                 std::chrono::duration<double>(ctx.engine.clock().realDelta));
                deadline = now;
            }
        }
        if (away) {
            SDL_WaitEventTimeout(nullptr, 250);
            continue;
        }
        // Unfocused, an unchanged frame is not drawn again; uncovered, the window is drawn anew.
        if (renderer) {
            renderer->SetSkipUnchangedFrames(visible && !window.focused());
            if (window.TakeExposed()) renderer->Invalidate();
        }
        if (player.active() && !player.Advance()) break;
        if (ShouldStop(ctx, player.active())) break;

        // A recorded session waits for its requests before each frame, as headless runs do, so
        // that their answers come in the same frames when it is played back.
        if (!ctx.options.record.empty())
            if (WebWorker* web = ctx.engine.GetSystem<WebWorker>(); web && web->pending() > 0)
                web->WaitIdle(std::chrono::seconds(15));
        auto now = SteadyClock::now();
        double delta = std::chrono::duration<double>(now - last).count();
        last = now;
        if (ctx.stats) ctx.stats->BeginFrame();
        ctx.engine.Frame(delta);
        if (ctx.stats) ctx.stats->EndFrame(ctx.engine);
        for (auto& f : ctx.perFrame) f(ctx);
        window.SetCursorHidden(ui.playAreaPressed());

        // Pacing to the target frame rate; a frame that ran late does not make the next ones hurry.
        // Until a scene asks for a rate (the loading scene never does), a window runs at the rate a
        // phone's screen refreshes, rather than as fast as the driver goes.
        int fps = ctx.engine.app().targetFrameRate;
        if (fps <= 0) fps = kDisplayRefreshRate;
        auto period =
            std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(1.0 / fps));
        deadline += period;
        auto after = SteadyClock::now();
        if (deadline < after - period)
            deadline = after;
        else if (deadline > after)
            std::this_thread::sleep_until(deadline);
    }
    if (overlayDrawer)
        if (RenderSystem* r = RenderSystem::Get()) r->RemoveImmediateModeDrawer(overlayDrawer);
    window.Save();
    Quit(ctx);
}

}  // namespace engine
