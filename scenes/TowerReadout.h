#pragma once
// The round as the autoplayer sees it (engine::TowerView): the ball, the tower's turn and the
// standing floors under the ball, read from the round controller, the tower builder and the parts.

#include "platform/app/TowerView.h"

namespace spindle {

// Fills `view` with at most `floors` floors under the ball; false while there is no round.
bool ReadTower(int floors, engine::TowerView& view);

}  // namespace spindle
