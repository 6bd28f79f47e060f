#pragma once
// Game time and presses for tests that drive an engine frame by frame. The fixture derives from
// FrameDriver<Fixture> and provides `engine` (a pointer to its engine::Engine) and `Frame()` (one
// engine frame plus whatever the fixture observes after it).

#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/UiSystem.h"

namespace testsupport {

template <class Fixture>
class FrameDriver {
public:
    // Frames for `seconds` of game time.
    void Run(double seconds) {
        const double until = self().engine->clock().time + seconds - 1e-9;
        while (self().engine->clock().time < until) self().Frame();
    }
    // Frames until `done` holds; false after `limit` seconds of game time.
    bool RunUntil(const std::function<bool()>& done, double limit) {
        const double until = self().engine->clock().time + limit;
        while (!done()) {
            if (self().engine->clock().time > until) return false;
            self().Frame();
        }
        return true;
    }
    // A press and release at the centre of the active control of that name (or path), a frame
    // apart, as a finger does; false when no active control has it.
    bool Click(const std::string& path) {
        auto& ui = self().engine->template System<engine::UiSystem>();
        auto widget = ui.FindWidget(path);
        if (!widget) return false;
        const engine::Vector2 at = widget->canvasRect.center();
        ui.Queue(engine::InputEvent::Pointer(engine::InputEvent::Type::PointerDown, at));
        self().Frame();
        ui.Queue(engine::InputEvent::Pointer(engine::InputEvent::Type::PointerUp, at));
        self().Frame();
        return true;
    }

private:
    Fixture& self() { return static_cast<Fixture&>(*this); }
};

}  // namespace testsupport
