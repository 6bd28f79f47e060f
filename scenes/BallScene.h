#pragma once
// Builds the ball of the "Play" scene: the root "Ball" at the world origin with its motion,
// appearance, effect runner, rigid body and collider; the cover with the plain sphere, the skins,
// the trail and the burning shell of fire mode; the kill burst, the fire and the fire-start flash;
// the shatter template; the splat marker "Decel" with its own trigger and the splat template; and
// the soft contact shadow. The ball's meshes are on the layer "Ball", which the splat template
// leaves out, so splats never paint the ball. Also the look of a smashed floor, which the floors
// copy where the ball breaks through.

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

// The template of a smashed floor's look (SmashEffectManager): chips in the floor's colour, a flash
// and a ring on the floor `floorSpacing` below, each copy removing itself when done.
engine::SceneObject* BuildSmashEffect(float floorSpacing);

}  // namespace spindle
