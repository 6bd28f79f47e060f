/*
 * Starts, cancels and queries tweens on the running engine's TweenSystem, keeping no state here.
 * The three starts differ only in the property they pass to Add. Cancelling and querying go
 * through a pointer that may be null, so without a system they answer false or 0.
 */
#include "platform/tween/Tweens.h"

#include "platform/core/Engine.h"

namespace engine {

namespace {
TweenSystem& System() {
    return Engine::Current().System<TweenSystem>();
}
}  // namespace

TweenId Tweens::Scale(SceneObject* target, const Vector3& to, float seconds, std::function<void()> done,
                      Ease ease) {
    // The callback is moved along, so `done` must not be used here after this call.
    return System().Add(target, TweenSystem::Property::LocalScale, to, seconds, std::move(done), ease);
}

TweenId Tweens::Move(SceneObject* target, const Vector3& to, float seconds, std::function<void()> done,
                     Ease ease) {
    return System().Add(target, TweenSystem::Property::Position, to, seconds, std::move(done), ease);
}

TweenId Tweens::MoveLocal(SceneObject* target, const Vector3& to, float seconds, std::function<void()> done,
                          Ease ease) {
    return System().Add(target, TweenSystem::Property::LocalPosition, to, seconds, std::move(done), ease);
}

bool Tweens::Cancel(TweenId id) {
    TweenSystem* s = Engine::Current().GetSystem<TweenSystem>();
    // The null test comes first, so Cancel runs only on an existing system.
    return s && s->Cancel(id);
}

size_t Tweens::Cancel(const SceneObject* target) {
    TweenSystem* s = Engine::Current().GetSystem<TweenSystem>();
    return s ? s->CancelAll(target) : 0;
}

bool Tweens::IsTweening(const SceneObject* target) {
    TweenSystem* s = Engine::Current().GetSystem<TweenSystem>();
    return s && s->CountFor(target) > 0;
}

}  // namespace engine
