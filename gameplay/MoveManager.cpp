/*
 * Each update sets the position afresh from the remembered start plus a share of the offset, so
 * frame steps never add up.
 */
#include "gameplay/MoveManager.h"

namespace spindle {

MoveManager::MoveManager(const engine::Vector3& offside, float time, bool isNext)
    : EffectManager(time, isNext), set(offside) {}

void MoveManager::Update() {
    engine::SceneObject* target = GetTargetObj();
    if (!target) return;
    engine::Transform& t = target->transform();
    if (isFir) {
        isFir = false;
        pos = t.localPosition();
    }
    // With an offset of (0, 2, 0), an effect value of 0.5 puts the target 1 above its start.
    t.SetLocalPosition(pos + set * GetEffect());
}

}  // namespace spindle
