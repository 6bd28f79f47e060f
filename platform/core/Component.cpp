/*
 * Passes a component's enabling, sequences and delayed calls on to the running engine and its
 * scheduler, filed under the component itself. Starting needs a live owner that is active in the
 * hierarchy, and gives id 0 otherwise; stopping has no such condition.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {

Component::Component() = default;

// Fields not named here take their defaults, so the copy has no owner and no slots; a new field is
// carried over only if added.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

void Component::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    if (owner_ && owner_->isLive()) Engine::Current().OnComponentEnabledChanged(this);
}

// Can be false while enabled_ is true, as on an inactive object.
bool Component::isActiveAndEnabled() const { return enabledState_; }

CoroutineId Component::StartCoroutine(Coroutine co) {
    // A sequence can only run on a component whose object is active, as the engine promises.
    if (!owner_ || !owner_->activeInHierarchy() || !owner_->isLive()) return 0;
    return Engine::Current().scheduler().Start(this, std::move(co));
}

void Component::StopCoroutine(CoroutineId id) { Engine::Current().scheduler().Stop(id); }

void Component::StopAllCoroutines() { Engine::Current().scheduler().StopCoroutines(this); }

CoroutineId Component::Invoke(std::function<void()> fn, float delay) {
    if (!owner_ || !owner_->activeInHierarchy() || !owner_->isLive()) return 0;
    return Engine::Current().scheduler().AddCall(this, std::move(fn), delay, -1);
}

CoroutineId Component::InvokeRepeating(std::function<void()> fn, float delay, float rate) {
    if (!owner_ || !owner_->activeInHierarchy() || !owner_->isLive()) return 0;
    // A negative rate becomes 0, so it cannot pass for the -1 that Invoke hands over: -0.5 goes in
    // as 0, 2 stays 2.
    return Engine::Current().scheduler().AddCall(this, std::move(fn), delay, rate < 0 ? 0 : rate);
}

void Component::CancelInvoke() { Engine::Current().scheduler().StopCalls(this); }

void Component::CancelInvoke(CoroutineId id) { Engine::Current().scheduler().Stop(id); }

bool Component::IsInvoking() const { return Engine::Current().scheduler().HasCalls(this); }

// Call only from inside a catch block: the bare throw raises the current exception again to learn
// its type, and with none it ends the process.
void ReportHookException(const Component* c, const char* hook) noexcept {
    std::string where = std::string(hook) + " of " + (c && c->sceneObject() ? c->sceneObject()->name() : "?");
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Exception(where + ": " + e.what());
    } catch (...) {
        Log::Exception(where + ": unknown exception");
    }
}

}  // namespace engine
