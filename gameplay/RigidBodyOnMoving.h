#pragma once
// Moves the target's rigid body to an end position through the physics (a physics move each frame,
// not a teleport), from wherever the target stands at its first update.

#include "gameplay/EffectManager.h"
#include "platform/math/Vector3.h"

namespace spindle {

class RigidBodyOnMoving : public EffectManager {
public:
    RigidBodyOnMoving(const engine::Vector3& pos, float tim, bool isNext);

    const engine::Vector3& endPos() const { return posOn; }
    const engine::Vector3& startPos() const { return posSet; }

    void Update() override;

private:
    bool isFir = true;
    engine::Vector3 posOn;
    engine::Vector3 posSet;
};

}  // namespace spindle
