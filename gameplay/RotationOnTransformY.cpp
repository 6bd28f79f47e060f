/*
 * Blends a single angle and hands it to SetLocalEulerAxis for axis 1 on each update.
 */
#include "gameplay/RotationOnTransformY.h"

namespace spindle {

RotationOnTransformY::RotationOnTransformY(float from, float to, float tim, bool isNext)
    : EffectManager(tim, isNext), cnt(from), cnt1(to) {}

void RotationOnTransformY::Update() {
    engine::SceneObject* target = GetTargetObj();
    if (!target) return;
    // From 90 to 30, an effect value of 0.5 gives 60; the end takes cnt1 itself.
    SetLocalEulerAxis(*target, 1, IsEnd() ? cnt1 : cnt + (cnt1 - cnt) * GetEffect());
}

}  // namespace spindle
