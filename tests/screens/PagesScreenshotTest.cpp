// The pages drawn by the game's GL renderer (offscreen on the headless clock, so a loaded machine
// sees the same run; under xvfb-run, skipped when it is not installed): pictures of the menu, the
// in-game display mid-run, the level-complete and the game-over pages, read back for what a player
// sees where the layout puts it; and the run is driven by presses at the centres of the buttons as
// the layout places them (no names), so each press lands on the button drawn there.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/render/UiDrawList.h"
#include "platform/ui/RectTransform.h"
#include "tests/screens/PageColours.h"
#include "tests/screens/PagesTestScene.h"
#include "tests/support/AdsConfig.h"
#include "tests/support/Picture.h"
#include "tests/support/PinnedLayouts.h"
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

bool Dark(const Color& c) {
    return ToHsv(c).val < 0.35f;
}

// Where the layout puts the controls and pictures the test looks at, from the same scene built here.
std::map<std::string, Rect> Layout() {
    pagestest::PlayWorld w;
    std::map<std::string, Rect> at;
    for (const char* page : {"MainMenu", "GameOver", "GameWin", "GameUi"}) w.Find(page)->SetActive(true);
    w.Find("GameUi/FireRing")->SetActive(true);
    w.Frame();
    for (const char* path :
         {"MainMenu/PlayButton", "MainMenu/CoinPill/CoinIcon", "MainMenu/ShopButton",
          "MainMenu/SettingsButton", "GameUi/LevelBar/Progress/LevelFrom", "GameUi/LevelBar/Progress/LevelTo",
          "GameUi/FireRing", "GameUi/FireRing/Fire", "GameWin/StarMiddle", "GameWin/NextButton",
          "GameWin/HomeButton", "GameWin/GainPill/CoinIcon", "GameOver/RestartPanel/RestartButton",
          "GameOver/RestartPanel/HomeButton", "GameOver/BestPill/Crown"})
        at[path] = w.Find(path)->GetComponent<engine::RectTransform>()->canvasRect();
    return at;
}

// "click X Y" at a rectangle's centre, in the script's units (canvas, from the top left).
std::string ClickAt(const Rect& r) {
    const engine::Vector2 c = r.center();
    return "click " + std::to_string(c.x) + " " + std::to_string(engine::UiDrawList::kCanvasHeight - c.y) +
           "\n";
}

TEST(PagesScreenshot, ThePagesShowTheirControlsWhereTheLayoutPutsThemAndPressesThereWork) {
    const std::string xvfb = testsupport::FindXvfbRun();
    if (xvfb.empty()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::map<std::string, Rect> at = Layout();
    testsupport::TempDir dir;
    auto file = [&](const std::string& name) { return dir.file(name); };
    const std::string script =
        "until pages.MainMenu true 15\nwait 0.5\nscreenshot " + file("menu.png") + "\n" +
        ClickAt(at.at("MainMenu/PlayButton")) + "wait 0.7\ndump " + file("played.json") +
        "\nsmash finish\nuntil fire.filling true 90\nscreenshot " + file("ingame.png") +
        "\nuntil round.finished true 150\nsmash off\nwait 1.2\nscreenshot " + file("win.png") + "\n" +
        ClickAt(at.at("GameWin/NextButton")) + "wait 0.7\ndump " + file("next.json") + "\n" +
        ClickAt(at.at("MainMenu/PlayButton")) +
        "wait 0.7\nsmash crash\nuntil pages.GameOver true 150\nsmash off\nwait 1\n"
        "screenshot " +
        file("over.png") + "\n" + ClickAt(at.at("GameOver/RestartPanel/RestartButton")) + "wait 0.7\ndump " +
        file("restart.json") + "\nquit\n";
    testsupport::WriteText(file("script.txt"), script);
    auto r = testsupport::RunUnderXvfb(xvfb, "1280x1024x24", SC_PAGES_PROBE,
                                       {"--headless", "--data-dir", file("data"), "--seed", "5", "--script",
                                        file("script.txt"), "--ads-config", testsupport::UnfilledAdsUrl()},
                                       dir.path().string(),
                                       {testsupport::PinnedResources(dir)});  // a crash on walls near the top
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // The presses at the centres did what those buttons do.
    auto dump = [&](const char* name) { return nlohmann::json::parse(testsupport::ReadText(file(name))); };
    EXPECT_FALSE(dump("played.json")["pages"]["MainMenu"].get<bool>());
    const nlohmann::json next = dump("next.json");
    EXPECT_TRUE(next["pages"]["MainMenu"].get<bool>());
    EXPECT_EQ(next["prefs"]["curr_level"], 2);
    const nlohmann::json restart = dump("restart.json");
    EXPECT_TRUE(restart["pages"]["MainMenu"].get<bool>());
    EXPECT_FALSE(restart["pages"]["GameOver"].get<bool>());

    // The menu: a big green play button with its white caption, round purple settings and shop
    // buttons, the coin balance's gold coin.
    Picture menu(file("menu.png"));
    ASSERT_GT(menu.w, 0);
    EXPECT_GT(menu.ShareInCanvas(at.at("MainMenu/PlayButton"), Hue(90, 150)), 0.45f);
    EXPECT_GT(menu.ShareInCanvas(at.at("MainMenu/PlayButton"), White), 0.05f);
    EXPECT_GT(menu.ShareInCanvas(at.at("MainMenu/SettingsButton"), Hue(250, 300)), 0.4f);
    EXPECT_GT(menu.ShareInCanvas(at.at("MainMenu/ShopButton"), Hue(250, 300)), 0.4f);
    EXPECT_GT(menu.ShareInCanvas(at.at("MainMenu/CoinPill/CoinIcon"), Hue(35, 60)), 0.3f);

    // Mid-run: the level bar's two ends in the level's colour with dark numbers; the fire ring is up,
    // its flame in fire colours.
    Picture run(file("ingame.png"));
    ASSERT_GT(run.w, 0);
    for (const char* end : {"GameUi/LevelBar/Progress/LevelFrom", "GameUi/LevelBar/Progress/LevelTo"}) {
        EXPECT_GT(run.ShareInCanvas(at.at(end), [](const Color& c) { return ToHsv(c).sat > 0.4f; }), 0.3f)
            << end;
        EXPECT_GT(run.ShareInCanvas(at.at(end), Dark), 0.03f) << end;
    }
    EXPECT_GT(run.ShareInCanvas(at.at("GameUi/FireRing/Fire"), Hue(0, 55)), 0.2f);

    // Level complete: gold stars over the card, the gold coin of the gain, green next, blue home.
    Picture win(file("win.png"));
    ASSERT_GT(win.w, 0);
    EXPECT_GT(win.ShareInCanvas(at.at("GameWin/StarMiddle"), Hue(35, 60)), 0.15f);
    EXPECT_GT(win.ShareInCanvas(at.at("GameWin/GainPill/CoinIcon"), Hue(35, 60)), 0.3f);
    EXPECT_GT(win.ShareInCanvas(at.at("GameWin/NextButton"), Hue(90, 150)), 0.45f);
    EXPECT_GT(win.ShareInCanvas(at.at("GameWin/HomeButton"), Hue(200, 240)), 0.45f);

    // Game over: orange restart, blue home, the best score's gold crown.
    Picture over(file("over.png"));
    ASSERT_GT(over.w, 0);
    EXPECT_GT(over.ShareInCanvas(at.at("GameOver/RestartPanel/RestartButton"), Hue(15, 45)), 0.45f);
    EXPECT_GT(over.ShareInCanvas(at.at("GameOver/RestartPanel/HomeButton"), Hue(200, 240)), 0.45f);
    EXPECT_GT(over.ShareInCanvas(at.at("GameOver/BestPill/Crown"), Hue(35, 60)), 0.2f);
}

}  // namespace
