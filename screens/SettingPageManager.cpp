/*
 * Runs the settings panel's two switches, its close button and its links. A switch keeps no flag
 * of its own: a press reads the sprite on its image, swaps it and stores the matching value, so
 * OnEnable has to set the faces from storage first. The sound switch also sets the sound manager's
 * shared flag, while the vibration switch calls the haptics. The link buttons all go through
 * OpenLink.
 */
#include "screens/SettingPageManager.h"

#include <utility>

#include "ads/MainAdManager.h"
#include "feedback/SoundsSystemManager.h"
#include "platform/core/Application.h"
#include "platform/device/Haptics.h"
#include "platform/store/PreferenceStore.h"
#include "screens/WindManage.h"

namespace spindle {

namespace {

using engine::Prefs;

// Sprites are compared by pointer, so an image must wear the very object held in `on` or `off` to
// be recognised. The null tests keep an empty image from matching an unset sprite, and a missing
// image gives "none", on which a press does nothing.
std::string FaceName(const engine::Ref<engine::Image>& image, const std::shared_ptr<engine::Sprite>& on,
                     const std::shared_ptr<engine::Sprite>& off) {
    const engine::Image* i = image.get();
    if (!i) return "none";
    if (i->sprite && i->sprite == on) return "on";
    if (i->sprite && i->sprite == off) return "off";
    return "other";
}

void SetFace(const engine::Ref<engine::Image>& image, const std::shared_ptr<engine::Sprite>& face) {
    if (engine::Image* i = image.get()) i->sprite = face;
}

}  // namespace

std::string SettingPageManager::SoundFace() const {
    return FaceName(musicOnImg, musicOnSprite, musicOffSprite);
}

std::string SettingPageManager::VibrationFace() const {
    return FaceName(vibrateOnImg, vibrateOn, vibrateOff);
}

void SettingPageManager::OnEnable() {
    // Values other than 0 and 1 leave the switch, and the sound, as they were.
    const int s = Prefs::GetInt("sfx_mute", 0);
    // The key stores the mute, so 1 means sound off. A key that was never written reads as 0,
    // which turns the sound on.
    if (s == 1) {
        SetFace(musicOnImg, musicOffSprite);
        SoundsSystemManager::isSoundOff = true;
    } else if (s == 0) {
        SetFace(musicOnImg, musicOnSprite);
        SoundsSystemManager::isSoundOff = false;
    }
    const int v = Prefs::GetInt("vibro_mute", 0);
    if (v == 1)
        SetFace(vibrateOnImg, vibrateOff);
    else if (v == 0)
        SetFace(vibrateOnImg, vibrateOn);
}

void SettingPageManager::MusicButtonClick() {
    const std::string face = SoundFace();
    // Face, flag and stored value change together, so the next opening shows what the player left.
    // Any other face leaves all three alone.
    if (face == "on") {
        SetFace(musicOnImg, musicOffSprite);
        SoundsSystemManager::isSoundOff = true;
        Prefs::SetInt("sfx_mute", 1);
    } else if (face == "off") {
        SetFace(musicOnImg, musicOnSprite);
        SoundsSystemManager::isSoundOff = false;
        Prefs::SetInt("sfx_mute", 0);
    }
}

void SettingPageManager::VibrateButtonClick() {
    const std::string face = VibrationFace();
    if (face == "on") {
        SetFace(vibrateOnImg, vibrateOff);
        engine::Haptics::Vibrate(10);
        Prefs::SetInt("vibro_mute", 1);
    } else if (face == "off") {
        SetFace(vibrateOnImg, vibrateOn);
        engine::Haptics::Vibrate(0);
        Prefs::SetInt("vibro_mute", 0);
    }
}

void SettingPageManager::CloseSettingScreen(engine::SceneObject* btnObj) {
    // Deactivating the object is what makes the next opening run OnEnable and read the switches
    // again.
    PressBounce(btnObj, downScale, downSpeed, upSpeed, this, [this] { sceneObject()->SetActive(false); });
}

// `url` is taken by value and moved into the callback, which then owns its text and does not
// depend on the caller's string still being there.
void SettingPageManager::OpenLink(engine::SceneObject* btnObj, std::string url) {
    // Every address goes through the platform's opener, which refuses anything but web, mail and
    // store links.
    PressBounce(btnObj, downScale, downSpeed, upSpeed, this,
                [url = std::move(url)] { engine::Application::OpenURL(url); });
}

void SettingPageManager::MoreGameButtonClick(engine::SceneObject* btnObj) {
    const MainAdManager* ads = MainAdManager::Instance();
    OpenLink(btnObj, ads ? ads->moreGameUrl : std::string());
}

void SettingPageManager::ContactusButtonClick(engine::SceneObject* btnObj) {
    const MainAdManager* ads = MainAdManager::Instance();
    OpenLink(btnObj, ads ? ads->contactUsUrl : std::string());
}

void SettingPageManager::RateUsButtonClick(engine::SceneObject* btnObj) {
    const MainAdManager* ads = MainAdManager::Instance();
    // The identifier is joined on with no separator, so the rate address has to end exactly where
    // the identifier belongs.
    OpenLink(btnObj, ads ? ads->rateUsUrl + engine::Application::identifier() : std::string());
}

void SettingPageManager::PrivacyPolicyButtonClick(engine::SceneObject* btnObj) {
    const MainAdManager* ads = MainAdManager::Instance();
    OpenLink(btnObj, ads ? ads->privacyPolicyUrl : std::string());
}

}  // namespace spindle
