/*
 * Blends from the remembered world position to the end position and hands each result to the
 * target's body; without a Rigidbody nothing moves.
 */
#include "gameplay/RigidBodyOnMoving.h"

#include "platform/physics/Rigidbody.h"

namespace spindle {

RigidBodyOnMoving::RigidBodyOnMoving(const engine::Vector3& pos, float tim, bool isNext)
    : EffectManager(tim, isNext), posOn(pos) {}

void RigidBodyOnMoving::Update() {
    engine::SceneObject* target = GetTargetObj();
    if (!target) return;
    // The start is read once; reading it every frame would blend from an already moved position.
    if (isFir) {
        isFir = false;
        posSet = target->transform().position();
    }
    if (auto* body = target->GetComponent<engine::Rigidbody>())
        body->MovePosition(posSet + (posOn - posSet) * GetEffect());
}

}  // namespace spindle
