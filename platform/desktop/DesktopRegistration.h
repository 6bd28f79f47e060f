#pragma once
// Fills the engine's table of desktop services (DesktopBackends) with this library's backends: the
// windowed loop, the GL renderer, OpenAL sound, libcurl transfers and SDL's clipboard. The desktop
// module calls it from its entry point when the engine opens it; programs that link the desktop
// code in (the tests) call it at start, so both reach the backends through the same table.

namespace engine {

void RegisterDesktopBackends();

}  // namespace engine

// The module's entry point, looked up by name (DesktopBackends::kEntryPoint) once it is opened.
extern "C" void spindle_crash_register_desktop();
