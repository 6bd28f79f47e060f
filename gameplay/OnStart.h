#pragma once
// A delayed switch: once its time is up the target object is switched on or off.

#include "gameplay/EffectManager.h"

namespace spindle {

class OnStart : public EffectManager {
public:
    OnStart(bool isActive, float time, bool isNext);

    void Update() override;

private:
    bool isStart;  // the activity asked for (the base class's started flag is its own)
};

}  // namespace spindle
