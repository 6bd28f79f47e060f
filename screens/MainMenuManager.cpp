#include "screens/MainMenuManager.h"

#include <exception>
#include <utility>

#include "gameplay/BallManager.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/device/JavaBridge.h"
#include "platform/store/PreferenceStore.h"
#include "progress/CoinCounter.h"
#include "screens/MainPageManager.h"

namespace spindle {

namespace {

// The ball's contacts count only while play is on: a press on the menu never smashes a floor.
void BallPlay(bool on) {
    if (BallManager* ball = BallManager::Instance()) ball->isValue = on;
}

engine::Ref<engine::SceneObject> LoadingOverlay() {
    MainPageManager* pages = MainPageManager::Instance();
    return pages ? pages->loadingPage : engine::Ref<engine::SceneObject>();
}

}  // namespace

void MainMenuManager::OnEnable() {
    BallPlay(false);
}

void MainMenuManager::Start() {
    cnt = 0;
    if (engine::SceneObject* button = rateBtn.get()) button->SetActive(false);
    if (engine::SceneObject* button = noAdsBtn.get()) button->SetActive(true);
    BallPlay(false);
}

void MainMenuManager::Update() {
    // The stored balance, whoever changed it. A fresh install has none stored yet: the wallet's
    // starting coins are what the player holds (and what the other pages show), not 0.
    const CoinCounter* wallet = CoinCounter::Instance();
    if (engine::Text* label = coin.get())
        label->text = std::to_string(engine::Prefs::GetInt("TALU_COINS", wallet ? wallet->Coins() : 0));
    // The indicator always shows the stored setting, which the settings panel may have changed
    // under it: its two faces as the button sets them, without the button's stored write.
    ShowVibrationFaces();
}

bool MainMenuManager::ShowVibrationFaces() {
    const bool muted = engine::Prefs::GetInt("vibro_mute", 0) == 1;
    if (engine::SceneObject* face = vibrationOff.get(); face && face->activeSelf() == muted)
        face->SetActive(!muted);
    if (engine::SceneObject* face = vibrationOn.get(); face && face->activeSelf() != muted)
        face->SetActive(muted);
    return muted;
}

void MainMenuManager::onShowWnd() {
    if (engine::SceneObject* panel = settingPage.get()) panel->SetActive(false);
    if (engine::SceneObject* button = shopBtn.get()) button->SetActive(true);
}

void MainMenuManager::PlayBtnClick(engine::SceneObject* btnObj) {
    PressBounce(btnObj, downScale, downSpeed, upSpeed, this, [this] {
        if (!engine::Application::isAndroid()) {
            BallPlay(true);
            WindShow(false);
            return;
        }
        if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
            VisibleAndroidToastMessage("Check Your Internet Connection");
            engine::Log::Info("No Internet Connection");
            return;
        }
        if (cnt % 2 == 0)
            StartCoroutine(InterstitialGate(LoadingOverlay(), 1.0f, 0.08f, nullptr, [this] { StartPlay(); }));
        else
            StartPlay();
    });
}

void MainMenuManager::StartPlay() {
    BallPlay(true);
    WindShow(false);
    ++cnt;
}

void MainMenuManager::SettingBtnClick(engine::SceneObject* btnObj) {
    PressBounce(btnObj, downScale, downSpeed, upSpeed, this, [this] {
        if (engine::SceneObject* panel = uiSettingPage.get()) panel->SetActive(true);
    });
}

void MainMenuManager::SettingPageClose() {
    if (engine::SceneObject* panel = uiSettingPage.get()) panel->SetActive(false);
}

void MainMenuManager::ShopBtnClick(engine::SceneObject* btnObj) {
    // The shop itself opens through the page controller's gate, bound to the same button.
    PressBounce(btnObj, downScale, downSpeed, upSpeed, this, [this] {
        if (engine::SceneObject* button = shopBtn.get()) button->SetActive(false);
    });
}

void MainMenuManager::NoAdsBtnClick(engine::SceneObject* btnObj) {
    PressBounce(btnObj, downScale, downSpeed, upSpeed, this, [] {
        const std::string text = "Check Out This Awsome Game Spindle Crash 3D..!! \n" + GetMyURL();
        if (!engine::Application::isAndroid()) {
            // The desktop has no share sheet: the text goes to the clipboard, to paste where the
            // player likes, and a toast says so.
            engine::Device& device = engine::Device::Current();
            device.SetClipboardText(text);
            device.ShowToast(kShareCopied);
            return;
        }
        try {
            engine::JavaClass intentClass("android.content.Intent");
            engine::JavaObject intent = engine::JavaObject::New("android.content.Intent");
            intent.Call<engine::JavaObject>("setAction", intentClass.GetStatic<std::string>("ACTION_SEND"));
            intent.Call<engine::JavaObject>("putExtra", intentClass.GetStatic<std::string>("EXTRA_TEXT"),
                                            text);
            intent.Call<engine::JavaObject>("setType", "text/plain");
            engine::JavaObject activity =
                engine::JavaClass(engine::kPlayerClass).GetStatic<engine::JavaObject>("currentActivity");
            if (activity) activity.Call("startActivity", intent);
        } catch (const engine::JavaException& e) {
            // When Android refuses, the press only leaves a line.
            engine::Log::Warning(std::string("Share: ") + e.what());
        }
    });
}

void MainMenuManager::MoreGameBtnClick(engine::SceneObject* btnObj) {
    PressBounce(btnObj, downScale, downSpeed, upSpeed, this,
                [this] { engine::Application::OpenURL(developerUrl); });
}

void MainMenuManager::MoreGamePageClose() {
    if (engine::SceneObject* panel = moreGamePage.get()) panel->SetActive(false);
}

void MainMenuManager::RateUsBtnClick() {
    engine::Application::OpenURL(GetMyURL());
}

void MainMenuManager::RatePage() {
    engine::Application::OpenURL(GetMyURL());
}

void MainMenuManager::PrivacyPolicyBtnClick() {
    engine::Application::OpenURL(privacyUrl);
}

void MainMenuManager::ContactUsBtnClick() {
    engine::Application::OpenURL(contactUrl);
}

std::string MainMenuManager::GetMyURL() {
    const MainMenuManager* menu = Instance();
    const std::string base = menu ? menu->storeUrl : kStoreDetailsUrl;
    return base + engine::Application::identifier();
}

void MainMenuManager::VibrationBtnClick() {
    cntVibration = ShowVibrationFaces() ? 1 : 0;
    engine::Prefs::SetInt("GetValueForVibro", cntVibration);
}

void MainMenuManager::VisibleAndroidToastMessage(const std::string& message) {
    try {
        engine::JavaObject activity =
            engine::JavaClass(engine::kPlayerClass).GetStatic<engine::JavaObject>("currentActivity");
        if (!activity) return;
        // Toasts are made on Android's interface thread, as Android requires.
        activity.Call("runOnUiThread", engine::JavaRunnable{[activity, message] {
                          try {
                              engine::JavaObject toast =
                                  engine::JavaClass("android.widget.Toast")
                                      .CallStatic<engine::JavaObject>("makeText", activity, message, 0);
                              toast.Call("show");
                          } catch (const engine::JavaException& e) {
                              engine::Log::Warning(std::string("Toast: ") + e.what());
                          }
                      }});
    } catch (const engine::JavaException& e) {
        engine::Log::Warning(std::string("Toast: ") + e.what());
    }
}

}  // namespace spindle
