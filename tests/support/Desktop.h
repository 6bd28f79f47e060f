#pragma once
// A desktop to drive the game's window on, as a player's would: a virtual X server (xvfb-run) of a
// given size with a window manager (openbox) on it, and a bash script run there that starts the
// game and works its window with xdotool. The script finds these shell functions ready:
//   game_window          the id of the game's visible window, waited for (fails after a minute)
//   picture ID           "X Y WIDTH HEIGHT": where the window's picture is on the screen
//   frame ID             "LEFT RIGHT TOP BOTTOM": the window manager's decorations around it
//   settled ID           waits until the picture stops moving and changing size
//   launch FLAGS...      starts $GAME, the game's program, in the background ($pid) and waits for
//                        its window ($id) to settle
//   close                ends the game as the desktop does (SIGTERM) and waits for it; its status
// and it prints what it saw, "name values..." a line, for the test to read.

#include <map>
#include <string>
#include <vector>

#include "tests/support/Process.h"

namespace testsupport {

// The first of the tools a desktop needs that is not installed, or empty when all are.
std::string MissingDesktopTool();

// Runs `script` on a desktop of `screen` ("1366x768") in `workDir`, with $GAME naming `game` and the
// extra environment entries `env`.
ProcessResult RunOnDesktop(const std::string& screen, const std::string& game, const std::string& script,
                           const std::string& workDir, std::vector<std::string> env = {});

// The "name values..." lines a script printed, by name (a later line of a name replaces an earlier).
std::map<std::string, std::string> Seen(const std::string& out);
// Whitespace-separated numbers of a line.
std::vector<int> Numbers(const std::string& values);

}  // namespace testsupport
