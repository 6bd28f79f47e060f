#pragma once
// The level-complete page, shown at the finish: names the completed level, shows the round's gain in
// stars, counts wins toward the rating panel shown on every fifth one, and from level 5 on offers a
// one-time button to the publisher's social-media page.

#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "screens/WindManage.h"

namespace spindle {

class GameWinPage : public engine::ComponentT<GameWinPage, WindManage> {
public:
    engine::Ref<engine::Text> compTxt;            // "Level n" / "COMPLETED!"
    engine::Ref<engine::SceneObject> instaBtn;    // the social-media button
    engine::Ref<engine::SceneObject> rateUsPage;  // the rating panel of every fifth win
    engine::Ref<engine::Text> coinTxt;            // the round's gain, "+" and the star count
    // The social page opened when the remote setting "url_instargam" is missing (scene data).
    std::string instagramDefaultUrl;

    void WiningPageVisible(int lvl);
    // Opens the social page once: remembered under "instagram_pressed", then the button goes.
    void InstagramBtnClick();

    // The rating counter runs each time the page becomes active.
    void OnEnable() override;
    void Update() override;
};

}  // namespace spindle
