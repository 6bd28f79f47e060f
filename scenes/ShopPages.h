#pragma once
// Builds the skin shop "Shop" on the "Play" scene's canvas: two tabs, "BallsTab" with the coin skins
// ("BuySkin0"...) and "AchievementsTab" with the achievement cells ("SkinCell0"..."SkinCell14"), the
// "CloseButton", and the congratulation panel "ShopCongrats" ("NoThanksButton") a purchase raises.

#include <vector>

namespace engine {
class SceneObject;
}

namespace spindle {

class ShopPageManager;

// `prices` gives the coin skins, by index (the plain ball is skin 0); prices beyond the ball's skins
// sell nothing. The ball's scene must be built first: the skins' pictures come from its materials.
ShopPageManager* BuildShopPage(engine::SceneObject* canvas, const std::vector<int>& prices);

}  // namespace spindle
