// The main menu in the "Play" scene: play on the desktop and on Android (the network check and the
// interstitial before every other round), the ball's play switch, the settings panel, the addresses it
// opens, sharing, the vibration indicator and the coin label.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/BallManager.h"
#include "platform/core/Application.h"
#include "platform/device/Device.h"
#include "progress/CoinCounter.h"
#include "tests/screens/PagesTestScene.h"
#include "tests/support/AdsConfig.h"

namespace {

using pagestest::PlayWorld;
using pagestest::WorldOptions;

bool BallPlays() {
    return spindle::BallManager::Instance()->isValue;
}

TEST(MainMenu, OnTheDesktopPlayStartsAfterTheBounceAndTheMenuLeavesTheTowerToTheFinger) {
    PlayWorld w;
    EXPECT_TRUE(w.Shown("MainMenu"));
    EXPECT_FALSE(BallPlays());
    EXPECT_TRUE(w.Shown("MainMenu/ShareButton"));
    EXPECT_FALSE(w.Shown("MainMenu/RateButton"));

    // Away from its controls the menu takes no press: the tower behind it is the play area, where
    // a touch starts the round.
    auto& ui = w.engine->System<engine::UiSystem>();
    EXPECT_EQ(ui.Raycast({540, 1100}), nullptr);

    ASSERT_TRUE(w.Click("PlayButton"));
    w.Run(0.4);
    EXPECT_TRUE(w.menu()->IsVisible());
    w.Run(0.2);
    EXPECT_FALSE(w.menu()->IsVisible());
    EXPECT_TRUE(BallPlays());
    EXPECT_EQ(w.menu()->PlayCount(), 0);  // only Android counts plays

    // Shown again, the menu switches the ball's contacts off.
    w.pages()->ShowMainMenu(true);
    EXPECT_FALSE(BallPlays());
}

TEST(MainMenu, OnAndroidWithoutANetworkEveryPlayPressToastsAndPlayNeverStarts) {
    WorldOptions o;
    o.platform = engine::RuntimePlatform::Android;
    o.network = false;
    PlayWorld w(o);
    auto& android = engine::Device::Current().android();
    for (int press = 0; press < 3; ++press) {
        ASSERT_TRUE(w.Click("PlayButton"));
        w.Run(1.5);
    }
    EXPECT_TRUE(w.menu()->IsVisible());
    EXPECT_FALSE(BallPlays());
    EXPECT_EQ(w.log.Count("No Internet Connection"), 3u);
    const auto toasts = android.toasts();
    ASSERT_EQ(toasts.size(), 3u);
    for (const auto& t : toasts) {
        EXPECT_EQ(t.text, "Check Your Internet Connection");
        EXPECT_EQ(t.duration, 0);
    }
    // The device puts the latest on its screen, for Android's two seconds of a short toast.
    engine::Device& device = engine::Device::Current();
    ASSERT_TRUE(device.CurrentToast());
    EXPECT_EQ(device.CurrentToast()->text, "Check Your Internet Connection");
    EXPECT_DOUBLE_EQ(device.CurrentToast()->seconds, 2.0);
    // Made on the interface thread, as Android wants.
    int onUi = 0;
    for (const auto& call : android.calls()) onUi += call.thread == "ui" ? 1 : 0;
    EXPECT_GE(onUi, 3);

    // With the network back, presses 1, 3, 5 go through the interstitial gate, 2 and 4 start at once.
    engine::Device::Current().SetNetwork(true);
    for (int press = 1; press <= 5; ++press) {
        w.pages()->ShowMainMenu(true);
        const size_t ads = w.log.Count(testsupport::kInterstitialRequested);
        ASSERT_TRUE(w.Click("PlayButton"));
        w.Run(0.55);
        if (press % 2 == 1) {
            EXPECT_TRUE(w.Shown("LoadingOverlay")) << press;
            EXPECT_TRUE(w.menu()->IsVisible()) << press;
            w.Run(1.1);
            EXPECT_EQ(w.log.Count(testsupport::kInterstitialRequested), ads + 1) << press;
        } else {
            EXPECT_FALSE(w.Shown("LoadingOverlay")) << press;
            EXPECT_EQ(w.log.Count(testsupport::kInterstitialRequested), ads) << press;
        }
        EXPECT_FALSE(w.Shown("LoadingOverlay")) << press;
        EXPECT_FALSE(w.menu()->IsVisible()) << press;
        EXPECT_TRUE(BallPlays()) << press;
        EXPECT_EQ(w.menu()->PlayCount(), press);
    }
}

TEST(MainMenu, TheLinksOpenTheirAddressesAndSharingUsesAndroidsSendIntent) {
    WorldOptions o;
    o.platform = engine::RuntimePlatform::Android;
    PlayWorld w(o);
    auto& opener = engine::Device::Current().urlOpener();
    const std::string id = engine::Application::identifier();
    // "More games" bounces before it acts; the privacy and contact links act on the press itself,
    // so they open first although they were pressed later.
    for (const char* button : {"MoreGamesButton", "PrivacyButton", "ContactButton"})
        ASSERT_TRUE(w.Click(button));
    EXPECT_EQ(opener.opened(), (std::vector<std::string>{
                                   "https://spindlecrash.com/privacy",
                                   "mailto:support@spindlecrash.com?subject=subject&body=body",
                               }));
    w.Run(0.6);
    w.menu()->RateUsBtnClick();
    w.menu()->RatePage();
    EXPECT_EQ(opener.opened(), (std::vector<std::string>{
                                   "https://spindlecrash.com/privacy",
                                   "mailto:support@spindlecrash.com?subject=subject&body=body",
                                   "https://play.google.com/store/apps/developer?id=Spindle+Games",
                                   "https://play.google.com/store/apps/details?id=" + id,
                                   "https://play.google.com/store/apps/details?id=" + id,
                               }));
    EXPECT_TRUE(opener.refused().empty());
    EXPECT_EQ(spindle::MainMenuManager::GetMyURL(), "https://play.google.com/store/apps/details?id=" + id);

    ASSERT_TRUE(w.Click("ShareButton"));
    w.Run(0.6);
    auto share = engine::Device::Current().android().latestShare();
    ASSERT_TRUE(share);
    EXPECT_EQ(share->action, "android.intent.action.SEND");
    EXPECT_EQ(share->type, "text/plain");
    EXPECT_EQ(
        share->text,
        "Check Out This Awsome Game Spindle Crash 3D..!! \nhttps://play.google.com/store/apps/details?id=" +
            id);
    EXPECT_EQ(share->chooserTitle, "");
}

TEST(MainMenu, SettingsOpenAndCloseAndTheVibrationIndicatorShowsTheStoredSetting) {
    PlayWorld w;
    ASSERT_TRUE(w.Click("SettingsButton"));
    w.Run(0.6);
    EXPECT_TRUE(w.Shown("Settings"));
    ASSERT_TRUE(w.Click("Settings/CloseButton"));
    w.Run(0.6);  // the close button bounces first
    EXPECT_FALSE(w.Shown("Settings"));

    // On the desktop there is no share sheet: the share text goes to the clipboard and a toast says
    // so, for its two seconds; Android's bridge is not asked.
    engine::Device& device = engine::Device::Current();
    ASSERT_TRUE(w.Click("ShareButton"));
    EXPECT_FALSE(device.CurrentToast());  // not before the press bounce has run
    w.Run(0.6);
    EXPECT_EQ(device.clipboardText(),
              "Check Out This Awsome Game Spindle Crash 3D..!! \n" + spindle::MainMenuManager::GetMyURL());
    ASSERT_TRUE(device.CurrentToast());
    EXPECT_EQ(device.CurrentToast()->text, spindle::MainMenuManager::kShareCopied);
    EXPECT_FALSE(device.android().latestShare());
    EXPECT_FALSE(w.log.Contains("Share:"));
    w.Run(2.0);
    EXPECT_FALSE(device.CurrentToast());

    EXPECT_TRUE(w.Shown("MainMenu/VibrationButton/VibrationIcon"));
    w.store.SetInt("vibro_mute", 1);
    ASSERT_TRUE(w.Click("VibrationButton"));
    EXPECT_TRUE(w.Shown("MainMenu/VibrationButton/VibrationMutedIcon"));
    EXPECT_FALSE(w.Shown("MainMenu/VibrationButton/VibrationIcon"));
    EXPECT_EQ(w.store.GetInt("GetValueForVibro", -1), 1);
    EXPECT_EQ(w.store.GetInt("vibro_mute", -1), 1);  // the indicator never changes the setting
    w.store.SetInt("vibro_mute", 0);
    ASSERT_TRUE(w.Click("VibrationButton"));
    EXPECT_TRUE(w.Shown("MainMenu/VibrationButton/VibrationIcon"));
    EXPECT_EQ(w.store.GetInt("GetValueForVibro", -1), 0);

    // A fresh store holds no balance yet: the menu shows the wallet's starting coins, as the other
    // pages do. Then the label follows the stored balance, whoever wrote it.
    ASSERT_FALSE(w.store.HasKey("TALU_COINS"));
    w.Frame();
    EXPECT_EQ(w.menu()->coin->text, std::to_string(spindle::CoinCounter::Instance()->Coins()));
    EXPECT_NE(w.menu()->coin->text, "0");
    w.store.SetInt("TALU_COINS", 4321);
    w.Frame();
    EXPECT_EQ(w.menu()->coin->text, "4321");
}

}  // namespace
