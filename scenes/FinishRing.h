#pragma once
// Builds a finish ring template: upright (y up), its top at its origin, modelled in hundredths of a
// unit under a scale of 50 like the parts (so the splats the ball leaves on it come out ball-sized).
// A solid disc under the ball's path and a trigger volume above it meet the ball; the body pulses
// on its effect runner; the top plate takes the finish colour; two particle systems celebrate; a
// golden crown around the pipe is the reward shown on completion.

#include "platform/core/SceneObject.h"
#include "scenes/PlaySceneData.h"

namespace spindle {

// The scale of the ring object: its meshes and colliders are modelled in hundredths.
constexpr float kFinishRingScale = 50;

engine::SceneObject* BuildFinishRingTemplate(const FinishRingData& f, const PlaySceneData& d);

}  // namespace spindle
