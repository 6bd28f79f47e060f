#pragma once
// Turns the tower: every frame its object's world rotation is game time x speed (radians) about
// the vertical axis, so the floors and everything on them turn together.

#include "platform/core/Component.h"

namespace spindle {

class RotationPartManage : public engine::ComponentT<RotationPartManage> {
public:
    float speed = 0.5f;  // radians per second

    void Update() override;
};

}  // namespace spindle
