/*
 * Leaves the target alone until IsEnd() holds, then hands it the activity chosen at construction.
 */
#include "gameplay/OnStart.h"

namespace spindle {

OnStart::OnStart(bool isActive, float time, bool isNext) : EffectManager(time, isNext), isStart(isActive) {}

void OnStart::Update() {
    if (!IsEnd()) return;
    if (engine::SceneObject* target = GetTargetObj()) target->SetActive(isStart);
}

}  // namespace spindle
