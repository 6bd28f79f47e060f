#include "scenes/InstallGame.h"

namespace spindle {

void InstallGame(engine::AppContext& /*ctx*/) {}

}  // namespace spindle
