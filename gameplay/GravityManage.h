#pragma once
// A little throw: for 2 s the target's world position moves by a velocity each frame while gravity
// (0.5 per second) takes the velocity's height away. Runs beside the effect after it.

#include "gameplay/EffectManager.h"
#include "platform/math/Vector3.h"

namespace spindle {

class GravityManage : public EffectManager {
public:
    GravityManage();
    explicit GravityManage(const engine::Vector3& velocity);

    const engine::Vector3& velocity() const { return velo; }

    void Update() override;

private:
    engine::Vector3 velo{0, 0.2f, 0};
};

}  // namespace spindle
