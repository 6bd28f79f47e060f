#pragma once
// The ball's splat marker: a child of the ball whose world position is where paint splats land.
// It only carries the splat template; the ball's contacts do the placing.

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace spindle {

class Decel : public engine::ComponentT<Decel> {
public:
    // The splat template copied at each placement.
    engine::Ref<engine::SceneObject> decelObj;
};

}  // namespace spindle
