#pragma once
// Moves the target's local position by an offset, from where it stands at the first update.

#include "gameplay/EffectManager.h"
#include "platform/math/Vector3.h"

namespace spindle {

class MoveManager : public EffectManager {
public:
    MoveManager(const engine::Vector3& offside, float time, bool isNext);

    engine::Vector3 set;  // the offset

    void Update() override;

private:
    bool isFir = true;
    engine::Vector3 pos;
};

}  // namespace spindle
