#pragma once
// A run-later call kept for code that may want one. RunLater takes an action and a delay and
// deliberately does nothing: no part of the game defers work through it (timed work uses the
// component's own Invoke and timed sequences), and a call must not start hidden work.

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Engine.h"

namespace spindle {

class TimerCall : public engine::ComponentT<TimerCall> {
public:
    // Does nothing; `meth` is never called.
    static void RunLater(std::function<void()> meth, float sec);

    void OnCreate() override;

private:
    // A timed sequence that waits 0 seconds of real time and ends without calling `met`.
    static engine::Coroutine RunLaterCoroutine(std::function<void()> met, float sec);

    // The most recently created one.
    static inline engine::InstanceSlot<TimerCall> _instance;
};

}  // namespace spindle
