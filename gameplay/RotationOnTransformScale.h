#pragma once
// Scales the target's local scale from one value to another (all axes alike, or per axis).

#include "gameplay/EffectManager.h"
#include "platform/math/Vector3.h"

namespace spindle {

class RotationOnTransformScale : public EffectManager {
public:
    RotationOnTransformScale(float scaleFrom, float scaleTo, float tim, bool isNext);
    RotationOnTransformScale(const engine::Vector3& scaleFrom, const engine::Vector3& scaleTo, float tim,
                             bool isNext);

    void Update() override;

private:
    engine::Vector3 cnt;
    engine::Vector3 cnt1;
};

}  // namespace spindle
