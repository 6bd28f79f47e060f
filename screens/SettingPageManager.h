#pragma once
// The settings panel: the sound and vibration switches, each showing its state by its face and
// stored under "sfx_mute" and "vibro_mute", and four links (more games, contact, rate, privacy)
// to the addresses the ad front holds. A plain component: the menu's settings button activates its
// object and its close button deactivates it.

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"

namespace spindle {

class SettingPageManager : public engine::ComponentT<SettingPageManager> {
public:
    engine::Ref<engine::Image> musicOnImg;    // the sound switch: its sprite is its state
    engine::Ref<engine::Image> vibrateOnImg;  // the vibration switch: likewise
    std::shared_ptr<engine::Sprite> musicOnSprite, musicOffSprite;
    std::shared_ptr<engine::Sprite> vibrateOn, vibrateOff;
    float downScale = 0.93f;
    float downSpeed = 0.25f;
    float upSpeed = 0.25f;

    void MusicButtonClick();
    // Switching vibration off buzzes 10 ms, as the last felt pulse; switching it on asks for 0 ms.
    void VibrateButtonClick();
    void CloseSettingScreen(engine::SceneObject* btnObj);
    void MoreGameButtonClick(engine::SceneObject* btnObj);
    void ContactusButtonClick(engine::SceneObject* btnObj);
    // The store page: the ad front's rate address with the package identifier appended.
    void RateUsButtonClick(engine::SceneObject* btnObj);
    void PrivacyPolicyButtonClick(engine::SceneObject* btnObj);

    // "on", "off", or "other" for a face that is neither.
    std::string SoundFace() const;
    std::string VibrationFace() const;

    // Each opening re-reads both stored switches.
    void OnEnable() override;

private:
    void OpenLink(engine::SceneObject* btnObj, std::string url);
};

}  // namespace spindle
