#pragma once
// Builds the interface of the "Play" scene on its canvas: the page controller, the in-game display,
// the main menu, the game-over and level-complete pages, the meta-game's pages (shop, settings,
// rating, message), the quit dialog of the device back key, the loading overlay and the debug
// console, laid out for a portrait phone (1080x1920 canvas units) with painted buttons and icons.

#include <vector>

#include "scenes/PlaySceneData.h"

namespace engine {
class SceneObject;
}

namespace spindle {

class GameManager;

struct PagesSetup {
    // The on-screen debug console is shown (the command line's --debug-console).
    static inline bool debugConsole = false;
};

// Adds the pages under `canvas` (which gets the page controller) and binds the round controller's
// page controller and back-key page. `skinPrices` are the shop's coin skins, by index.
void BuildPages(engine::SceneObject* canvas, GameManager* game, const PageLinksData& links,
                const std::vector<int>& skinPrices);

}  // namespace spindle
