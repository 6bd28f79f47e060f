#pragma once
// The main menu, shown over the freshly built tower before each round: the coin balance, the play
// button (which on Android insists on a network and puts an interstitial before every other round),
// the settings panel, the shop button, sharing, the maker's other games, the privacy policy, a
// contact mail link, the store page and the vibration indicator.

#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "screens/WindManage.h"

namespace spindle {

class MainMenuManager : public engine::ComponentT<MainMenuManager, WindManage> {
public:
    // The menu object set at creation.
    static MainMenuManager* Instance() { return instance.get(); }

    engine::Ref<engine::SceneObject> settingPage;    // closed whenever the menu shows
    engine::Ref<engine::SceneObject> noAdsBtn;       // the share button
    engine::Ref<engine::SceneObject> rateBtn;        // the store-rating button (hidden at start)
    engine::Ref<engine::SceneObject> shopBtn;        // the shop button
    engine::Ref<engine::SceneObject> uiSettingPage;  // opened by the settings button
    engine::Ref<engine::SceneObject> soundOn, soundOff;
    engine::Ref<engine::SceneObject> vibrationOn;   // shown while vibration is muted
    engine::Ref<engine::SceneObject> vibrationOff;  // shown while vibration is on
    engine::Ref<engine::SceneObject> moreGamePage;  // a panel of other games
    engine::Ref<engine::Text> coin;                 // the coin balance
    float downScale = 0.93f;
    float downSpeed = 0.25f;
    float upSpeed = 0.25f;

    // The addresses the menu opens (scene data). The store's app page takes the package identifier
    // after it; the mail link carries its subject and body.
    static constexpr const char* kStoreDetailsUrl = "https://play.google.com/store/apps/details?id=";
    std::string storeUrl = kStoreDetailsUrl;
    std::string developerUrl;
    std::string privacyUrl;
    std::string contactUrl;

    void PlayBtnClick(engine::SceneObject* btnObj);
    void SettingBtnClick(engine::SceneObject* btnObj);
    void SettingPageClose();
    void ShopBtnClick(engine::SceneObject* btnObj);
    // Shares the game through Android's send intent; on the desktop the text goes to the clipboard,
    // with a toast that says so.
    void NoAdsBtnClick(engine::SceneObject* btnObj);
    static constexpr const char* kShareCopied = "Link copied: paste it to share!";
    void MoreGameBtnClick(engine::SceneObject* btnObj);
    void MoreGamePageClose();
    void RateUsBtnClick();
    void RatePage();
    void PrivacyPolicyBtnClick();
    void ContactUsBtnClick();
    // Shows the face of the stored vibration setting (the settings panel changes it).
    void VibrationBtnClick();
    void MuteBtnCLick() {}
    // The store's page of this app.
    static std::string GetMyURL();

    // Play presses that started play since the menu started; its lowest bit gates the interstitial.
    int PlayCount() const { return cnt; }

    void onShowWnd() override;
    void OnCreate() override { instance.SetNewest(this); }
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    // Shows the face of the stored vibration setting; returns whether vibration is muted.
    bool ShowVibrationFaces();

    void StartPlay();
    void VisibleAndroidToastMessage(const std::string& message);

    int cnt = 0;
    int cntSound = 0;
    int cntVibration = 0;

    static inline engine::InstanceSlot<MainMenuManager> instance;
};

}  // namespace spindle
