/*
 * Blends a single angle and hands it to SetLocalEulerAxis for axis 0 on each update.
 */
#include "gameplay/RotationOnTransformX.h"

namespace spindle {

RotationOnTransformX::RotationOnTransformX(float from, float to, float tim, bool isNext)
    : EffectManager(tim, isNext), cnt(from), cnt1(to) {}

void RotationOnTransformX::Update() {
    engine::SceneObject* target = GetTargetObj();
    if (!target) return;
    // At the end cnt1 is used directly, so rounding in the blend cannot leave the angle slightly
    // off.
    SetLocalEulerAxis(*target, 0, IsEnd() ? cnt1 : cnt + (cnt1 - cnt) * GetEffect());
}

}  // namespace spindle
