#pragma once
// The real-time main loop of a windowed run: the engine's frame order on the wall clock, paced to
// the target frame rate, with the window's events turned into the player's input (mouse = finger,
// Space = a finger on the play area, Escape = the device back key, F12 = a screenshot into the
// data directory; F11 and Alt+Enter = fullscreen, F3 = the frame figures) and its close button as
// the graceful quit. A minimised or hidden window takes the game off the screen as a phone does
// (background notifications, no frames until it is back); an unfocused one draws only frames that
// changed. Scripts play here as in headless runs.
// Built into the desktop module (platform/desktop): the application reaches it through
// DesktopBackends once a window has opened.

#include <vector>

#include "platform/app/AppContext.h"
#include "platform/app/ScriptCommands.h"

namespace engine {

// Runs until the run ends (window closed, quit, script or frame budget done); returns with ctx.end
// set. Open the renderer's window before calling it; without one, only a script drives the run.
void RunWindowedLoop(AppContext& ctx, const std::vector<ScriptLine>& script);

}  // namespace engine
