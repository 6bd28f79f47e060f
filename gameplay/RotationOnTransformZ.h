#pragma once
// Turns one Euler angle (z, degrees) of the target's local rotation from one value to another,
// keeping the other two as they read (0 to 360); ends exactly on the second value.

#include "gameplay/EffectManager.h"

namespace spindle {

class RotationOnTransformZ : public EffectManager {
public:
    RotationOnTransformZ(float from, float to, float fxTime, bool _next);

    void Update() override;

private:
    float cnt;
    float cnt1;
};

}  // namespace spindle
