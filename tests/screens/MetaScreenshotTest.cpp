// The meta-game's pages drawn by the game's GL renderer under xvfb-run (skipped when it is not
// installed), driven by clicks on the controls by name: the shop with its coin skins and achievement
// cells on their two tabs, the congratulation panel, the settings panel and the rating panel, each read back
// for the colours the layout puts where its controls are.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/store/PreferenceStore.h"
#include "platform/ui/RectTransform.h"
#include "tests/screens/PageColours.h"
#include "tests/screens/PagesTestScene.h"
#include "tests/support/AdsConfig.h"
#include "tests/support/Picture.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"
#include "tests/support/Xvfb.h"

namespace {

using engine::Color;
using engine::Rect;
using pagestest::Hue;
using pagestest::White;
using testsupport::Picture;
using testsupport::ToHsv;

bool Grey(const Color& c) {
    return ToHsv(c).sat < 0.25f && ToHsv(c).val > 0.5f;
}

std::map<std::string, Rect> Layout() {
    pagestest::PlayWorld w;
    for (const char* page :
         {"Shop", "Shop/Achievements", "Shop/ShopCongrats", "Settings", "GameWin", "GameWin/RatePanel"})
        w.Find(page)->SetActive(true);
    w.Frame();
    std::map<std::string, Rect> at;
    for (const char* path :
         {"Shop/Balls/CoinSkin1/BuySkin1", "Shop/Balls/CoinSkin0/Tick", "Shop/Balls/CoinSkin1/Ball",
          "Shop/BallsTab", "Shop/AchievementsTab", "Shop/Achievements/SkinContent/SkinCell0/Available",
          "Shop/CloseButton", "Shop/ShopCongrats/Ball", "Settings/SoundButtonRow/SoundButton",
          "Settings/VibrationButtonRow/VibrationButton", "Settings/MoreGamesButton", "Settings/RateButton",
          "Settings/PrivacyButton", "Settings/CloseButton", "GameWin/RatePanel/Stars/RateStar0",
          "GameWin/RatePanel/Stars/RateStar4", "GameWin/RatePanel/RateNowButton"})
        at[path] = w.Find(path)->GetComponent<engine::RectTransform>()->canvasRect();
    // The last rows of the achievements' list, scrolled to as a click on one of their cells does
    // (with nothing over the shop).
    for (const char* page : {"Shop/ShopCongrats", "Settings", "GameWin"}) w.Find(page)->SetActive(false);
    auto& ui = w.engine->System<engine::UiSystem>();
    const auto reveal = ui.ScrollToShow(*w.Find("Shop/Achievements/SkinContent/SkinCell12"));
    EXPECT_TRUE(reveal);
    if (reveal) ui.Queue(*reveal);
    w.Frame();
    const char* padlock = "Shop/Achievements/SkinContent/SkinCell12/UnAvailable";
    at[padlock] = w.Find(padlock)->GetComponent<engine::RectTransform>()->canvasRect();
    return at;
}

TEST(MetaScreenshot, TheShopSettingsAndRatingPanelShowTheirControlsWhereTheLayoutPutsThem) {
    const std::string xvfb = testsupport::FindXvfbRun();
    if (xvfb.empty()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::map<std::string, Rect> at = Layout();
    testsupport::TempDir dir;
    auto file = [&](const std::string& name) { return dir.file(name); };
    {
        std::filesystem::create_directories(file("data"));
        engine::PreferenceStore store(file("data") + "/prefs.db");
        store.SetInt("TALU_COINS", 1000);
        store.SetInt("RateCounterNumber", 4);
        store.Save();
    }
    const std::string script =
        "until pages.MainMenu true 15\nclick ShopButton\nuntil pages.Shop true 5\nwait 0.3\nscreenshot " +
        file("shop.png") + "\nclick AchievementsTab\nwait 0.3\nscreenshot " + file("cells.png") +
        "\nclick SkinCell12\nwait 0.3\nscreenshot " + file("foot.png") +
        "\nclick BallsTab\nwait 0.3\nclick BuySkin1\nwait 3.5\nscreenshot " + file("congrats.png") +
        "\nclick NoThanksButton\nwait 2\nclick Shop/CloseButton\nwait 1\nclick SettingsButton\nwait 1\n"
        "click SoundButton\nwait 0.3\nscreenshot " +
        file("settings.png") + "\ndump " + file("settings.json") +
        "\nclick Settings/CloseButton\nwait 1\nclick PlayButton\nwait 0.7\nsmash finish\n"
        "until round.finished true 150\nsmash off\nwait 1.5\nscreenshot " +
        file("rate.png") + "\ndump " + file("rate.json") + "\nquit\n";
    testsupport::WriteText(file("script.txt"), script);
    auto r = testsupport::RunUnderXvfb(xvfb, "1280x1024x24", SC_PAGES_PROBE,
                                       {"--headless", "--data-dir", file("data"), "--seed", "5", "--script",
                                        file("script.txt"), "--ads-config", testsupport::UnfilledAdsUrl()},
                                       dir.path().string());
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // The shop on its balls tab (lit purple): the plain ball's green tick, skin 1's green buy button
    // with a white price and its red-and-white stripes, the coral close.
    Picture shop(file("shop.png"));
    ASSERT_GT(shop.w, 0);
    EXPECT_GT(shop.ShareInCanvas(at.at("Shop/BallsTab"), Hue(255, 290)), 0.4f);
    EXPECT_GT(shop.ShareInCanvas(at.at("Shop/Balls/CoinSkin0/Tick"), Hue(90, 150)), 0.4f);
    EXPECT_GT(shop.ShareInCanvas(at.at("Shop/Balls/CoinSkin1/BuySkin1"), Hue(90, 150)), 0.4f);
    EXPECT_GT(shop.ShareInCanvas(at.at("Shop/Balls/CoinSkin1/BuySkin1"), White), 0.04f);
    EXPECT_GT(shop.ShareInCanvas(at.at("Shop/Balls/CoinSkin1/Ball"), Hue(330, 360)), 0.1f);
    EXPECT_GT(shop.ShareInCanvas(at.at("Shop/CloseButton"), Hue(340, 360)) +
                  shop.ShareInCanvas(at.at("Shop/CloseButton"), Hue(0, 20)),
              0.3f);
    // Its achievements tab, lit in turn: the unlocked cell's tick, no buy button where the coin skins
    // were, and at the foot of the list, scrolled to, a random cell's grey padlock.
    Picture cells(file("cells.png")), foot(file("foot.png"));
    ASSERT_GT(cells.w, 0);
    ASSERT_GT(foot.w, 0);
    EXPECT_GT(cells.ShareInCanvas(at.at("Shop/AchievementsTab"), Hue(255, 290)), 0.4f);
    EXPECT_LT(cells.ShareInCanvas(at.at("Shop/BallsTab"), Hue(255, 290)), 0.1f);
    EXPECT_GT(cells.ShareInCanvas(at.at("Shop/Achievements/SkinContent/SkinCell0/Available"), Hue(90, 150)),
              0.3f);
    EXPECT_LT(cells.ShareInCanvas(at.at("Shop/Balls/CoinSkin1/BuySkin1"), Hue(90, 150)), 0.05f);
    EXPECT_GT(foot.ShareInCanvas(at.at("Shop/Achievements/SkinContent/SkinCell12/UnAvailable"), Grey), 0.2f);

    // The congratulation panel: the bought ball, in its stripes, over the panel.
    Picture congrats(file("congrats.png"));
    ASSERT_GT(congrats.w, 0);
    EXPECT_GT(congrats.ShareInCanvas(at.at("Shop/ShopCongrats/Ball"), Hue(330, 360)), 0.1f);
    EXPECT_GT(congrats.ShareInCanvas(at.at("Shop/ShopCongrats/Ball"), White), 0.1f);

    // Settings: the sound switch, pressed, is grey (off); vibration's green (on); the link buttons
    // in their tones.
    EXPECT_EQ(nlohmann::json::parse(testsupport::ReadText(file("settings.json")))["settings"]["sound"],
              "off");
    Picture settings(file("settings.png"));
    ASSERT_GT(settings.w, 0);
    EXPECT_GT(settings.ShareInCanvas(at.at("Settings/SoundButtonRow/SoundButton"), Grey), 0.4f);
    EXPECT_LT(settings.ShareInCanvas(at.at("Settings/SoundButtonRow/SoundButton"), Hue(90, 150)), 0.05f);
    EXPECT_GT(settings.ShareInCanvas(at.at("Settings/VibrationButtonRow/VibrationButton"), Hue(90, 150)),
              0.4f);
    EXPECT_GT(settings.ShareInCanvas(at.at("Settings/MoreGamesButton"), Hue(200, 240)), 0.4f);
    EXPECT_GT(settings.ShareInCanvas(at.at("Settings/RateButton"), Hue(15, 50)), 0.4f);
    EXPECT_GT(settings.ShareInCanvas(at.at("Settings/PrivacyButton"), Hue(90, 150)), 0.4f);

    // The rating panel of the fifth completion: the first star gold, the last grey, the orange button.
    EXPECT_TRUE(
        nlohmann::json::parse(testsupport::ReadText(file("rate.json")))["pages"]["RatePanel"].get<bool>());
    Picture rate(file("rate.png"));
    ASSERT_GT(rate.w, 0);
    EXPECT_GT(rate.ShareInCanvas(at.at("GameWin/RatePanel/Stars/RateStar0"), Hue(35, 65)), 0.15f);
    EXPECT_LT(rate.ShareInCanvas(at.at("GameWin/RatePanel/Stars/RateStar4"), Hue(35, 60)), 0.05f);
    EXPECT_GT(rate.ShareInCanvas(at.at("GameWin/RatePanel/RateNowButton"), Hue(15, 50)), 0.4f);
}

}  // namespace
