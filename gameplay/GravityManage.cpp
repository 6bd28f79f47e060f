#include "gameplay/GravityManage.h"

#include "platform/core/Clock.h"

namespace spindle {

GravityManage::GravityManage() : EffectManager(2, true) {}

GravityManage::GravityManage(const engine::Vector3& velocity) : EffectManager(2, true), velo(velocity) {}

void GravityManage::Update() {
    engine::SceneObject* target = GetTargetObj();
    if (!target) return;
    if (!IsEnd()) velo.y -= 0.5f * engine::Time::deltaTime();
    // The move is per frame, not per second: the throw is tuned in frames.
    engine::Transform& t = target->transform();
    t.SetPosition(t.position() + velo);
}

}  // namespace spindle
