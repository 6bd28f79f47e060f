#pragma once
// The application: parses the command line, opens the data directory and the store, lets the game
// install its scenes, then runs the main loop (windowed when there is a display, else headless on a
// virtual clock) until a quit, a kill, the end of the script or of --frames.

#include <functional>

#include "platform/app/AppContext.h"

namespace engine {

// The game's part of start-up: register scenes, dump providers, script commands, tools.
using GameInstaller = std::function<void(AppContext&)>;

int RunApp(int argc, char** argv, const GameInstaller& installGame);

// The data directory: --data-dir, else $XDG_DATA_HOME/spindle-crash (when it is absolute), else
// ~/.local/share/spindle-crash.
std::string ResolveDataDir(const AppOptions& options);

}  // namespace engine
