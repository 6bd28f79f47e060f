#pragma once
// The pages of the meta-game, laid out for a portrait phone on the 1080x1920 canvas in the style of
// the other pages: the skin shop with its congratulation panel, the settings panel, the rating panel
// of the level-complete page, the rating page and the message page.

#include <vector>

namespace engine {
class SceneObject;
}

namespace spindle {

class MainMenuManager;
class MainPageManager;
class MessagePage;
class RatePage;
class ShopPageManager;

// The shop "Shop" (coin skins "BuySkin0"..., achievement cells "SkinCell0"..."SkinCell14", "CloseButton")
// and its panel "ShopCongrats" ("NoThanksButton"). `prices` gives the coin skins, by index; the plain
// ball is skin 0.
ShopPageManager* BuildShopPage(engine::SceneObject* canvas, const std::vector<int>& prices);
// The settings panel "Settings": "SoundButton", "VibrationButton", the four links and "CloseButton".
engine::SceneObject* BuildSettingsPanel(engine::SceneObject* canvas);
// The rating panel "RatePanel" on the level-complete page: "RateStar0"..."RateStar4", "RateNowButton",
// "NoThanksButton".
engine::SceneObject* BuildRatePanel(engine::SceneObject* winPage);
// The rating page "RatePage": the same star and button names, and "CloseButton".
RatePage* BuildRatePage(engine::SceneObject* canvas);
// The message page "Message" with "OkButton".
MessagePage* BuildMessagePage(engine::SceneObject* canvas);

}  // namespace spindle
