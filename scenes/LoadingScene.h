#pragma once
// Builds the "Loading" scene: the game's name over a soft gradient with a small pulsing indicator,
// held for 4 s before "Play" loads.

namespace spindle {

void BuildLoadingScene();

}  // namespace spindle
