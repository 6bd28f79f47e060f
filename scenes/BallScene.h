#pragma once
// Builds the ball of the "Play" scene: the root "Ball" at the world origin with its motion,
// appearance, effect runner, rigid body and collider; the cover with the plain sphere, the skins and
// the trail; the kill burst, the fire flames and the fire-start flash; the shatter template; and the
// splat marker "Decel" with its own trigger and the splat template. The ball's meshes are on the
// layer "Ball", which the splat template leaves out, so splats never paint the ball.

#include "platform/core/SceneObject.h"

namespace spindle {

class BallManager;
class BallMovingManager;
struct PlaySceneData;

struct BallParts {
    engine::SceneObject* root = nullptr;
    BallMovingManager* motion = nullptr;
    BallManager* look = nullptr;
};

// The layer of the ball's own meshes.
constexpr int kBallLayer = 9;

BallParts BuildBall(const PlaySceneData& d);

}  // namespace spindle
