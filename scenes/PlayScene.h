#pragma once
// Builds the "Play" scene from resources/play_scene.json: the tower builder with its figure and
// finish-ring templates, the turning tower and its pipe, the ball, the camera rig, the backdrop,
// the level tables, the wallet, the round controller and the interface canvas.

namespace spindle {

void BuildPlayScene();

}  // namespace spindle
