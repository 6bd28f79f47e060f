#pragma once
// The device's script commands: "network on|off" switches the reachability the game reads, as a
// player switching the phone's connection would.

namespace engine {

class ScriptCommands;

void RegisterDeviceCommands(ScriptCommands& commands);

}  // namespace engine
