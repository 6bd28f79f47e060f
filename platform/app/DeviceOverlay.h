#pragma once
// What the simulated device draws over the game, on top of the interface: its toast (an Android
// toast of the bridge, or one of the desktop's own), in the window and in headless pictures alike.

namespace engine {

class Engine;

void InstallDeviceOverlay(Engine& engine);

}  // namespace engine
