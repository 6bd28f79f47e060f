#pragma once
// Turns the target's local rotation from one set of Euler angles (degrees) to another, ending
// exactly on the second.

#include "gameplay/EffectManager.h"
#include "platform/math/Vector3.h"

namespace spindle {

class RotationOnTransform : public EffectManager {
public:
    RotationOnTransform(const engine::Vector3& from, const engine::Vector3& to, float tim, bool isNext);

    void Update() override;

private:
    engine::Vector3 cnt;
    engine::Vector3 cnt1;
};

}  // namespace spindle
