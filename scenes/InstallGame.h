#pragma once
// The game's part of start-up: its scenes, its dump keys and its tools.

#include "platform/app/AppContext.h"

namespace spindle {

void InstallGame(engine::AppContext& ctx);

}  // namespace spindle
