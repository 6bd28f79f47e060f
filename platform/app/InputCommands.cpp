/*
 * Adds the input commands to the script table. Each action queues InputEvents on the UiSystem and
 * returns either nullptr, when there is nothing to wait for, or a waiter that gives true once the
 * command is finished. The raw commands (pointer, wheel, finger, key) return at once, so that
 * several can fall into the same frame. The gestures (press, release, tap, hold, click, back) are
 * built on OneFrame and Pair, which let a frame pass after an event before the next step. Waiters
 * outlive the call that made them, so they keep pointers and shared state instead of references to
 * locals.
 */
#include "platform/app/InputCommands.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "platform/app/AppContext.h"
#include "platform/app/ScriptCommands.h"
#include "platform/core/Engine.h"
#include "platform/core/OutsideValue.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/UiSystem.h"

namespace engine {

namespace {

using Args = std::vector<std::string>;
using Waiter = std::function<bool()>;

// Finished once the frame after now has run, so the events queued now have been applied before the
// script's next command (a dump after a click sees what the click did).
Waiter OneFrame(Engine& e) {
    // With frameCount at 41 now, `until` is 42 and the waiter gives true from frame 42 on. The
    // test is >= and not ==, so a poll that comes late cannot miss the frame and wait forever.
    Engine* engine = &e;
    int64_t until = engine->clock().frameCount + 1;
    return [engine, until] { return engine->clock().frameCount >= until; };
}

// Queues `first` now and `second` after one frame, then waits for `second` to be applied.
Waiter Pair(Engine& e, const InputEvent& first, const InputEvent& second) {
    UiSystem* ui = &e.System<UiSystem>();
    ui->Queue(first);
    struct State {
        Waiter wait;
        bool second = false;
    };
    // Held by shared_ptr because copying a std::function copies its captures: a copied waiter must
    // go on from the same step, not start again.
    auto st = std::make_shared<State>();
    st->wait = OneFrame(e);
    Engine* engine = &e;
    return [engine, ui, second, st] {
        // The same wait serves both steps. Started at frame 10 and polled each frame, this queues
        // `second` at 11, puts a fresh one-frame wait in place of the old one, and gives true at
        // 12.
        if (!st->wait()) return false;
        if (st->second) return true;
        ui->Queue(second);
        st->second = true;
        st->wait = OneFrame(*engine);
        return false;
    };
}

// A coordinate of a raw pointer event: any finite number (a pointer may leave the window).
bool IsCoordinate(const std::string& s, double* out = nullptr) {
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character that does not fit, so the end must have been
    // reached: "12px" is refused, as are an empty string and a leading space. It also reads "inf"
    // and "nan", which isfinite turns down. `out` is left alone on failure.
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return false;
    if (out) *out = v;
    return true;
}

// Both lookups below read this table, so a key added here gets its name and its way back together.
// The usage text of the "key" command lists the names by hand and has to follow.
constexpr std::pair<KeyCode, const char*> kKeyNames[] = {{KeyCode::Space, "space"},
                                                         {KeyCode::Escape, "escape"},
                                                         {KeyCode::Return, "return"},
                                                         {KeyCode::F12, "f12"}};

}  // namespace

// Gives nullptr for a key outside the table, so test the result before using it as text.
const char* KeyName(KeyCode key) {
    for (const auto& [k, name] : kKeyNames)
        if (k == key) return name;
    return nullptr;
}

// Names match exactly and in lower case: "Space" finds nothing.
std::optional<KeyCode> KeyFromName(const std::string& name) {
    for (const auto& [k, n] : kKeyNames)
        if (name == n) return k;
    return std::nullopt;
}

// The actions read their arguments a second time without looking at the outcome, so they count on
// the command's check having passed. Keep the two in step when changing either.
void RegisterInputCommands(ScriptCommands& c) {
    // ---- raw events, as a recording replays them: queued now, applied in the next frame
    c.Register(
        "pointer", "pointer down|move|up X Y (canvas units from the top left)", 3, 3,
        [](const Args& a) -> std::string {
            if (a[0] != "down" && a[0] != "move" && a[0] != "up")
                return "\"" + a[0] + "\" is not down, move or up";
            if (!IsCoordinate(a[1]) || !IsCoordinate(a[2]))
                return "X and Y are canvas units from the top left";
            return "";
        },
        [](AppContext& ctx, const Args& a) -> Waiter {
            double x = 0, y = 0;
            IsCoordinate(a[1], &x);
            IsCoordinate(a[2], &y);
            using T = InputEvent::Type;
            // The check lets through three words, so what is neither down nor up is a move.
            const T type = a[0] == "down" ? T::PointerDown : a[0] == "up" ? T::PointerUp : T::PointerMove;
            // In double, so that a recorded point comes back to the very float it was.
            const Vector2 at{static_cast<float>(x), static_cast<float>(UiDrawList::kCanvasHeight - y)};
            ctx.engine.System<UiSystem>().Queue(InputEvent::Pointer(type, at));
            return nullptr;
        });
    c.Register(
        "wheel", "wheel X Y DY (the wheel over a canvas point: DY canvas units toward the top of a list)", 3,
        3,
        [](const Args& a) -> std::string {
            if (!IsCoordinate(a[0]) || !IsCoordinate(a[1]))
                return "X and Y are canvas units from the top left";
            return IsCoordinate(a[2]) ? "" : "DY is a number of canvas units";
        },
        [](AppContext& ctx, const Args& a) -> Waiter {
            double x = 0, y = 0, dy = 0;
            IsCoordinate(a[0], &x);
            IsCoordinate(a[1], &y);
            IsCoordinate(a[2], &dy);
            // Script Y counts from the top and event Y from the bottom: 100 on the 1920-unit
            // canvas becomes 1820. DY is a distance, not a place, so it is not turned round.
            const Vector2 at{static_cast<float>(x), static_cast<float>(UiDrawList::kCanvasHeight - y)};
            ctx.engine.System<UiSystem>().Queue(InputEvent::Wheel(at, {0, static_cast<float>(dy)}));
            return nullptr;
        });
    c.Register(
        "finger", "finger down|up (on the play area)", 1, 1,
        [](const Args& a) -> std::string {
            return a[0] == "down" || a[0] == "up" ? "" : "\"" + a[0] + "\" is neither down nor up";
        },
        [](AppContext& ctx, const Args& a) -> Waiter {
            ctx.engine.System<UiSystem>().Queue(InputEvent::Finger(a[0] == "down"));
            return nullptr;
        });
    c.Register(
        "key", "key down|up space|escape|return|f12", 2, 2,
        [](const Args& a) -> std::string {
            if (a[0] != "down" && a[0] != "up") return "\"" + a[0] + "\" is neither down nor up";
            return KeyFromName(a[1]) ? "" : "\"" + a[1] + "\" is not a key a script can press";
        },
        [](AppContext& ctx, const Args& a) -> Waiter {
            using T = InputEvent::Type;
            // The dereference holds only because the check has already found this name in the
            // table.
            ctx.engine.System<UiSystem>().Queue(
                InputEvent::Key(a[0] == "down" ? T::KeyDown : T::KeyUp, *KeyFromName(a[1])));
            return nullptr;
        });

    // Unlike "finger down", this waits a frame, so the next command sees the press applied. The
    // finger stays down until something releases it.
    c.Register("press", "press (a finger on the play area)", 0, 0, nullptr, [](AppContext& ctx, const Args&) {
        ctx.engine.System<UiSystem>().Queue(InputEvent::Finger(true));
        return OneFrame(ctx.engine);
    });
    c.Register("release", "release", 0, 0, nullptr, [](AppContext& ctx, const Args&) {
        ctx.engine.System<UiSystem>().Queue(InputEvent::Finger(false));
        return OneFrame(ctx.engine);
    });
    c.Register("tap", "tap (press, one frame, release)", 0, 0, nullptr, [](AppContext& ctx, const Args&) {
        return Pair(ctx.engine, InputEvent::Finger(true), InputEvent::Finger(false));
    });
    c.Register(
        "hold", "hold SECONDS (game time)", 1, 1,
        [](const Args& a) { return ScriptCommands::CheckSeconds("hold", a[0]); },
        [](AppContext& ctx, const Args& a) -> Waiter {
            double seconds = 0;
            // Called again just for the number; the error text it returns was dealt with by the
            // check.
            ScriptCommands::CheckSeconds("hold", a[0], &seconds);
            Engine* e = &ctx.engine;
            UiSystem* ui = &e->System<UiSystem>();
            ui->Queue(InputEvent::Finger(true));
            // The release comes at least one frame after the press, and `seconds` of game time after.
            struct State {
                // `released` stays empty until the release has been queued, and so tells the
                // waiter which step it is in.
                Waiter pressed, released;
            };
            auto st = std::make_shared<State>();
            st->pressed = OneFrame(*e);
            // The small allowance keeps rounding in the clock from costing an extra frame: a hold
            // of 0.5 begun at 2.0 may end once the clock reads 2.499999999.
            double until = e->clock().time + seconds - 1e-9;
            return [e, ui, st, until] {
                if (!st->released) {
                    if (!st->pressed() || e->clock().time < until) return false;
                    ui->Queue(InputEvent::Finger(false));
                    st->released = OneFrame(*e);
                    return false;
                }
                return st->released();
            };
        });
    // "click X Y" presses at a point of the canvas (1080x1920 units from its top left, as a picture of
    // the screen reads them), wherever the controls are: what lies there takes the press.
    c.Register(
        "click", "click NAME (an object name, or a path such as Shop/CloseButton) | click X Y", 1, 2,
        [](const Args& a) -> std::string {
            // One argument is a widget's name, which can only be looked up when the command runs.
            // Two are a point that must lie on the canvas, while "pointer" takes points outside it
            // too.
            if (a.size() != 2) return "";
            std::string why =
                OutsideValue::CheckNumber("click X", a[0], 0, UiDrawList::kCanvasWidth, "canvas units");
            if (why.empty())
                why =
                    OutsideValue::CheckNumber("click Y", a[1], 0, UiDrawList::kCanvasHeight, "canvas units");
            return why;
        },
        [](AppContext& ctx, const Args& a) -> Waiter {
            if (a.size() == 2) {
                double x = 0, y = 0;
                ScriptCommands::IsNonNegativeNumber(a[0], &x);
                ScriptCommands::IsNonNegativeNumber(a[1], &y);
                const Vector2 at{static_cast<float>(x), UiDrawList::kCanvasHeight - static_cast<float>(y)};
                return Pair(ctx.engine, InputEvent::Pointer(InputEvent::Type::PointerDown, at),
                            InputEvent::Pointer(InputEvent::Type::PointerUp, at));
            }
            UiSystem& ui = ctx.engine.System<UiSystem>();
            auto widget = ui.FindWidget(a[0]);
            if (!widget) {
                ctx.Fail(3, "click: no active widget is named \"" + a[0] + "\"");
                return nullptr;
            }
            // Captures nothing, so the waiter further down can keep its own copy.
            auto clickAt = [](Engine& e, Vector2 at) {
                return Pair(e, InputEvent::Pointer(InputEvent::Type::PointerDown, at),
                            InputEvent::Pointer(InputEvent::Type::PointerUp, at));
            };
            // An event comes back only when the widget has to be scrolled into view; without one
            // its centre can be pressed right away.
            const std::optional<InputEvent> reveal = ui.ScrollToShow(*widget->object);
            if (!reveal) return clickAt(ctx.engine, widget->canvasRect.center());
            // Out of sight in a scrolling view: scrolled into view first, as a player would, and
            // pressed where it stands once the scroll has been applied.
            ui.Queue(*reveal);
            AppContext* c = &ctx;
            struct State {
                Waiter wait, click;
            };
            auto st = std::make_shared<State>();
            st->wait = OneFrame(ctx.engine);
            // The name is kept and not the widget, which may have moved or gone by the time the
            // waiter runs.
            const std::string name = a[0];
            return [c, st, name, clickAt] {
                // An empty `click` means the scroll is still being waited for; once it is set,
                // later polls go straight to it.
                if (!st->click) {
                    if (!st->wait()) return false;
                    // Looked up afresh, since the scroll has changed where the widget stands and
                    // the old canvasRect would put the press in the wrong place.
                    auto shown = c->engine.System<UiSystem>().FindWidget(name);
                    if (!shown) {
                        c->Fail(3, "click: no active widget is named \"" + name + "\"");
                        // True ends the wait: the failure has been reported and there is nothing
                        // left to press.
                        return true;
                    }
                    st->click = clickAt(c->engine, shown->canvasRect.center());
                    return false;
                }
                return st->click();
            };
        });
    c.Register("back", "back (the device back key, for one frame)", 0, 0, nullptr,
               [](AppContext& ctx, const Args&) {
                   // The back key is sent as Escape, with its release queued a frame after the
                   // press.
                   return Pair(ctx.engine, InputEvent::Key(InputEvent::Type::KeyDown, KeyCode::Escape),
                               InputEvent::Key(InputEvent::Type::KeyUp, KeyCode::Escape));
               });
    c.Register("screenshot", "screenshot FILE (a PNG of the current frame)", 1, 1, nullptr,
               [](AppContext& ctx, const Args& a) -> Waiter {
                   // The hook may be unset, so it is tested before the call. It gives false when
                   // the picture could not be written; in each case the command ends at once.
                   if (!ctx.screenshot)
                       ctx.Fail(1, "screenshot: this run has no renderer that can draw a frame");
                   else if (!ctx.screenshot(a[0]))
                       ctx.Fail(1, "screenshot: could not write " + a[0]);
                   return nullptr;
               });
}

}  // namespace engine
