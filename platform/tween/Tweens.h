#pragma once
// The game's way to tween an object, on the running engine's TweenSystem (see there for timing):
//   Tweens::Scale(button, {0.93f, 0.93f, 0.93f}, 0.25f, [=] { Tweens::Scale(button, Vector3::one(), 0.25f,
//   act); }); Tweens::Move(star, starParent->transform().position(), 1.0f);
// Each returns the tween's id (0 for a missing target).

#include <functional>

#include "platform/tween/TweenSystem.h"

namespace engine {

class Tweens {
public:
    // Local scale to `to`.
    static TweenId Scale(SceneObject* target, const Vector3& to, float seconds,
                         std::function<void()> done = {}, Ease ease = Ease::Default);
    // World position to `to`.
    static TweenId Move(SceneObject* target, const Vector3& to, float seconds,
                        std::function<void()> done = {}, Ease ease = Ease::Default);
    // Local position to `to`.
    static TweenId MoveLocal(SceneObject* target, const Vector3& to, float seconds,
                             std::function<void()> done = {}, Ease ease = Ease::Default);
    // Stops tweens without calling back.
    static bool Cancel(TweenId id);
    static size_t Cancel(const SceneObject* target);
    static bool IsTweening(const SceneObject* target);
};

}  // namespace engine
