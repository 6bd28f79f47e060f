/*
 * Blends the two sets of angles component by component and builds a new rotation from the result
 * on each update, so the target's earlier rotation plays no part.
 */
#include "gameplay/RotationOnTransform.h"

#include "platform/math/Quaternion.h"

namespace spindle {

RotationOnTransform::RotationOnTransform(const engine::Vector3& from, const engine::Vector3& to, float tim,
                                         bool isNext)
    : EffectManager(tim, isNext), cnt(from), cnt1(to) {}

void RotationOnTransform::Update() {
    engine::SceneObject* target = GetTargetObj();
    if (!target) return;
    // The angles are blended, not the rotations, so 0 to 360 makes a full turn, passing 180 at an
    // effect value of 0.5.
    engine::Vector3 angles = IsEnd() ? cnt1 : cnt + (cnt1 - cnt) * GetEffect();
    target->transform().SetLocalRotation(engine::Quaternion::Euler(angles));
}

}  // namespace spindle
