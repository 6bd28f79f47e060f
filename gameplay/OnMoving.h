#pragma once
// Moves the target's local or world position to an end position, from where it stands at the
// effect's first update.

#include "gameplay/EffectManager.h"
#include "platform/math/Vector3.h"

namespace spindle {

class OnMoving : public EffectManager {
public:
    OnMoving(const engine::Vector3& pos, bool localPos, float fxTime, bool _next);

    const engine::Vector3& endPos() const { return pos; }
    const engine::Vector3& startPos() const { return posOn; }

    void Update() override;

private:
    bool isFirst = true;
    bool isLocal;
    engine::Vector3 pos;
    engine::Vector3 posOn;
};

}  // namespace spindle
