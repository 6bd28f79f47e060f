/*
 * Both constructors store a scale per axis, so one blend in Update serves uniform and uneven
 * scaling alike.
 */
#include "gameplay/RotationOnTransformScale.h"

namespace spindle {

RotationOnTransformScale::RotationOnTransformScale(float scaleFrom, float scaleTo, float tim, bool isNext)
    : EffectManager(tim, isNext), cnt(scaleFrom, scaleFrom, scaleFrom), cnt1(scaleTo, scaleTo, scaleTo) {}

RotationOnTransformScale::RotationOnTransformScale(const engine::Vector3& scaleFrom,
                                                   const engine::Vector3& scaleTo, float tim, bool isNext)
    : EffectManager(tim, isNext), cnt(scaleFrom), cnt1(scaleTo) {}

void RotationOnTransformScale::Update() {
    engine::SceneObject* target = GetTargetObj();
    if (!target) return;
    // Not clamped here, so an effect value outside 0 to 1 would pass the ends: from 1 to 2, 0.5
    // gives 1.5 and 1.1 would give 2.1.
    target->transform().SetLocalScale(cnt + (cnt1 - cnt) * GetEffect());
}

}  // namespace spindle
