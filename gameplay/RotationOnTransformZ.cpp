/*
 * Blends a single angle and hands it to SetLocalEulerAxis for axis 2 on each update.
 */
#include "gameplay/RotationOnTransformZ.h"

namespace spindle {

RotationOnTransformZ::RotationOnTransformZ(float from, float to, float fxTime, bool _next)
    : EffectManager(fxTime, _next), cnt(from), cnt1(to) {}

void RotationOnTransformZ::Update() {
    engine::SceneObject* target = GetTargetObj();
    if (!target) return;
    // The blend runs straight between the numbers, so from 350 to 10 it turns back through 180,
    // not over 360.
    SetLocalEulerAxis(*target, 2, IsEnd() ? cnt1 : cnt + (cnt1 - cnt) * GetEffect());
}

}  // namespace spindle
