/*
 * Blends from a start remembered at the first update that finds a target; reading and writing both
 * follow isLocal, so the two ends share one space.
 */
#include "gameplay/OnMoving.h"

namespace spindle {

OnMoving::OnMoving(const engine::Vector3& p, bool localPos, float fxTime, bool _next)
    : EffectManager(fxTime, _next), isLocal(localPos), pos(p) {}

void OnMoving::Update() {
    engine::SceneObject* target = GetTargetObj();
    if (!target) return;
    engine::Transform& t = target->transform();
    if (isFirst) {
        isFirst = false;
        posOn = isLocal ? t.localPosition() : t.position();
    }
    // From x = 2 to x = 6, an effect value of 0.25 gives x = 3.
    engine::Vector3 now = posOn + (pos - posOn) * GetEffect();
    if (isLocal)
        t.SetLocalPosition(now);
    else
        t.SetPosition(now);
}

}  // namespace spindle
