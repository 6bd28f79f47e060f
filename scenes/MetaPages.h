#pragma once
// The meta-game's pages besides the shop, laid out for a portrait phone on the 1080x1920 canvas in
// the style of the other pages: the settings panel, the rating panel of the level-complete page, the
// rating page and the message page.

namespace engine {
class SceneObject;
}

namespace spindle {

class MessagePage;
class RatePage;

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
