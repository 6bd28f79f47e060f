/*
 * Tracks the newest created component, while both run-later functions ignore the action and delay
 * they are given.
 */
#include "progress/TimerCall.h"

namespace spindle {

void TimerCall::RunLater(std::function<void()> /*meth*/, float /*sec*/) {}

void TimerCall::OnCreate() {
    _instance.SetNewest(this);
}

engine::Coroutine TimerCall::RunLaterCoroutine(std::function<void()> /*met*/, float /*sec*/) {
    co_await engine::WaitForSecondsRealtime{0};
}

}  // namespace spindle
