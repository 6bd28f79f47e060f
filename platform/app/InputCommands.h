#pragma once
// The script commands that play the player's hands: press, release, hold S, tap, click NAME, back,
// and screenshot FILE. They queue input events with the interface system, so presses and clicks
// go through the same routing as the mouse's, in headless and windowed runs alike. `press`,
// `release`, `hold` and `tap` are a finger on the play area, as the Space key is (one that goes
// down under a cover, such as a page or a full-screen advert, does not reach it until lifted);
// `click` presses and releases at a widget's centre, a frame apart (a widget that a scrolling
// view holds out of sight is first scrolled into view by the wheel, a frame before). Each command
// ends once the frame after its last event has run, so the next command sees what the input did.
//
// A recording (--record) replays through four more that queue one raw event each and wait for
// nothing: `pointer down|move|up X Y` (canvas units from the top left, as `click X Y`), `wheel X Y
// DY` (the wheel over that point, DY canvas units toward the top of the list there), `finger
// down|up` and `key down|up space|escape|return|f12`.

#include <optional>
#include <string>

#include "platform/ui/Input.h"

namespace engine {

class ScriptCommands;

void RegisterInputCommands(ScriptCommands& commands);

// A key's name in scripts ("escape"), and back.
const char* KeyName(KeyCode key);
std::optional<KeyCode> KeyFromName(const std::string& name);

}  // namespace engine
