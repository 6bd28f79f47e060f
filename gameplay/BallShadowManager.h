#pragma once
// The ball's soft contact shadow: a dark blur on the floor under the ball that tightens and darkens
// as the ball comes down and spreads and fades as it rises, so a player reads at a glance where the
// ball will land and that it sits on the ring. It only follows the ball; it touches nothing else.

#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace engine {
class MeshRenderer;
}

namespace spindle {

class BallManager;
class BallMovingManager;

class BallShadowManager : public engine::ComponentT<BallShadowManager> {
public:
    engine::Ref<BallMovingManager> ball;     // the ball it lies under
    engine::Ref<engine::MeshRenderer> blur;  // the shadow's flat quad
    float size = 0.36f;                      // across, with the ball on the floor
    float darkness = 0.42f;                  // its alpha, with the ball on the floor
    float lift = 0.03f;                      // above the floor's base, clear of raised tops
    float hopHeight = 1.1f;                  // the height of a full hop

    void Update() override;
};

}  // namespace spindle
