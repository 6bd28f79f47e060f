// The page controller in the "Play" scene: its start-up lines and the advert start's delay across
// launches, the debug console, the menu's showing and hiding, the shop gate, the coin labels and the
// round resets of the result pages' buttons.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "gameplay/BallManager.h"
#include "platform/ui/Image.h"
#include "progress/CoinCounter.h"
#include "progress/DebugConsole.h"
#include "tests/screens/PagesTestScene.h"
#include "tests/support/AdsConfig.h"
#include "tests/support/ShippedScene.h"
#include "tests/support/TempDir.h"

namespace {

using pagestest::PlayWorld;
using pagestest::WorldOptions;

int Lines(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n' ? 1 : 0;
    return n;
}

TEST(PageController, TheFirstLaunchSaysSoAndStartsAdvertsAfterASecondLaterLaunchesAfterATenth) {
    testsupport::TempDir dir;
    WorldOptions o;
    o.storePath = dir.file("prefs.db");
    o.debugConsole = true;
    {
        PlayWorld first(o);
        const std::string& console = first.pages()->debugTxt->text;
        EXPECT_EQ(console.rfind("FIRST launch: True\nDAY: 0\nAnti CHEAT: ", 0), 0u) << console;
        EXPECT_TRUE(first.menu()->IsVisible());
        EXPECT_FLOAT_EQ(first.store.GetFloat("init_ads_delay", -1), 0.1f);
        first.Run(0.95);
        EXPECT_FALSE(first.log.Contains("Tobrin Load Ad"));
        first.Run(0.1);
        EXPECT_EQ(first.log.Count("Tobrin Load Ad"), 1u);
        first.Run(2);
        EXPECT_EQ(first.log.Count("Tobrin Load Ad"), 1u);  // once
        first.Quit();
    }
    PlayWorld second(o);
    EXPECT_EQ(second.pages()->debugTxt->text.rfind("FIRST launch: False\n", 0), 0u)
        << second.pages()->debugTxt->text;
    second.Run(0.15);
    EXPECT_EQ(second.log.Count("Tobrin Load Ad"), 1u);
}

TEST(PageController, TheConsoleHoldsThirtyFiveLinesAndTheStatisticsWriteToIt) {
    WorldOptions o;
    o.debugConsole = true;
    PlayWorld w(o);
    spindle::MainPageManager* pages = w.pages();
    // Lines from elsewhere reach the console through the statistics' sink.
    spindle::DebugConsole::Write("from the statistics");
    EXPECT_NE(pages->debugTxt->text.find("from the statistics\n"), std::string::npos);

    pages->debugTxt->text.clear();
    for (int i = pages->DebugLines(); i < 35; ++i) pages->DebugOut("line " + std::to_string(i));
    EXPECT_EQ(pages->DebugLines(), 35);
    EXPECT_GE(Lines(pages->debugTxt->text), 1);
    pages->DebugOut("the 36th");
    EXPECT_EQ(pages->debugTxt->text, "the 36th\n");
    EXPECT_EQ(pages->DebugLines(), 1);

    // Engine records as console lines (nothing subscribes the controller to the log itself).
    pages->HandleLog("careful", "stack", engine::LogType::Warning);
    pages->HandleLog("boom", "", engine::LogType::Exception);
    pages->HandleLog("plain", "", engine::LogType::Log);
    pages->HandleLog("bad", "", engine::LogType::Error);
    pages->HandleLog("assert", "", engine::LogType::Assert);
    EXPECT_EQ(pages->debugTxt->text,
              "the 36th\nlog W careful\nlog Ex boom\nlog L plain\nlog E bad\nlog A assert\n");

    // A console whose label is hidden drops its lines.
    pages->debugTxt->sceneObject()->parent()->SetActive(false);
    pages->DebugOut("dropped");
    EXPECT_EQ(pages->debugTxt->text.find("dropped"), std::string::npos);
}

TEST(PageController, WithoutTheConsoleOptionTheConsoleIsHiddenAndSilent) {
    PlayWorld w;
    EXPECT_FALSE(w.Shown("DebugConsole"));
    w.pages()->DebugOut("nobody sees this");
    EXPECT_EQ(w.pages()->debugTxt->text, "");
}

TEST(PageController, ShowingTheMenuRunsItsHookEveryTimeAndHidingAHiddenMenuDoesNothing) {
    PlayWorld w;
    spindle::MainPageManager* pages = w.pages();
    spindle::MainMenuManager* menu = w.menu();
    // The shop button hid itself and the settings panel is open: showing the menu again undoes both.
    menu->shopBtn->SetActive(false);
    menu->settingPage->SetActive(true);
    pages->ShowMainMenu(true);
    EXPECT_TRUE(menu->shopBtn->activeSelf());
    EXPECT_FALSE(menu->settingPage->activeSelf());

    pages->ShowMainMenu(false);
    EXPECT_FALSE(menu->IsVisible());
    menu->shopBtn->SetActive(false);
    pages->ShowMainMenu(false);  // already hidden: no hook, nothing changes
    EXPECT_FALSE(menu->shopBtn->activeSelf());
}

TEST(PageController, TheShopGateRunsAboutTwoSecondsAfterThePressAndTheCoinLabelsFollowTheWallet) {
    PlayWorld w;
    spindle::MainPageManager* pages = w.pages();
    ASSERT_TRUE(w.Click("ShopButton"));
    const double released = w.engine->clock().time;  // a button acts when the finger lifts
    w.Run(0.55);
    // The menu's own handler hides the shop button; the gate's overlay is up.
    EXPECT_FALSE(w.Shown("MainMenu/ShopButton"));
    EXPECT_TRUE(pages->isShopPage);
    EXPECT_TRUE(w.Shown("LoadingOverlay"));
    EXPECT_TRUE(w.RunUntil([&] { return w.Shown("Shop"); }, 3));
    // 0.5 s of bounce, 1.5 s behind the overlay, 0.02 s after the advert request: 2.02 s. Each of
    // those four timed steps ends on the first frame at or after it is due, so at 60 frames a second
    // the gate may end up to four frames later, never sooner.
    const double done = w.engine->clock().time - released;
    EXPECT_GE(done, 2.02 - 1e-6);
    EXPECT_LE(done, 2.02 + 4.0 / 60);
    EXPECT_FALSE(w.Shown("LoadingOverlay"));
    EXPECT_TRUE(w.log.Contains("Tobrin Show Interstitial"));
    EXPECT_TRUE(w.log.Contains(testsupport::kInterstitialRequested));
    // The plain ball's pictures show it in the colour it wears on this level.
    const std::optional<engine::Color> colour = spindle::BallManager::Instance()->ColorGet();
    ASSERT_TRUE(colour);
    for (const char* path : {"Shop/Balls/CoinSkin0/Ball", "Shop/Achievements/SkinContent/SkinCell0/Ball"}) {
        const engine::Color c = w.Find(path)->GetComponent<engine::Image>()->color;
        EXPECT_EQ(c, engine::Color(colour->r, colour->g, colour->b, 1)) << path;
    }
    // The shop page is up over the menu; its close button brings the menu back whole.
    ASSERT_TRUE(w.Click("Shop/CloseButton"));
    w.Run(0.6);
    EXPECT_FALSE(w.Shown("Shop"));
    EXPECT_TRUE(w.Shown("MainMenu/ShopButton"));

    const int fresh = testsupport::ShippedInitialCoins();
    spindle::CoinCounter::Instance()->AddCoins(15);
    w.Frame();
    EXPECT_EQ(w.TextOf("MainMenu/CoinPill/CoinText"), std::to_string(fresh + 15));
    EXPECT_EQ(pages->coinWinTxt->text, std::to_string(fresh + 15));
    EXPECT_EQ(pages->coinLoseTxt->text, std::to_string(fresh + 15));
    pages->CompleteMethod(false);
    pages->CompleteMethod(true);
    w.Frame();
    EXPECT_EQ(pages->coin->text, std::to_string(fresh + 30));

    // The coins of the watch button come from the ad front; the press itself grants none.
    ASSERT_TRUE(w.Click("WatchAdButton"));
    w.Run(0.6);
    EXPECT_TRUE(w.log.Contains(testsupport::kRewardedRequested));
    EXPECT_TRUE(w.log.Contains("Tobrin Earn Complete Method"));
    EXPECT_EQ(spindle::CoinCounter::Instance()->Coins(), fresh + 30);
}

TEST(PageController, NextBuildsTheLevelTheWinStoredAndKeepsTheScoreRestartAndHomeClearIt) {
    PlayWorld w;
    spindle::MainPageManager* pages = w.pages();
    spindle::GameManager* game = w.game();

    // A won round: the level-complete page, 9 points carried, three stars on the counter.
    w.stat()->cntScore = 9;
    game->cntStar = 3;
    game->starTxt->text = "3";
    w.menu()->WindHide();
    game->GameComplete();
    w.Frame();
    EXPECT_EQ(w.TextOf("GameWin/GainPill/Gain"), "+3");
    EXPECT_EQ(w.store.GetInt("curr_level", 0), 2);  // kept by the win itself
    const size_t builds = w.log.Count("LevelComplete");
    ASSERT_TRUE(w.Click("NextButton"));
    w.Run(0.55);
    EXPECT_EQ(w.store.GetInt("curr_level", 0), 2);  // no second step up
    EXPECT_FALSE(w.Shown("GameWin"));
    EXPECT_TRUE(w.Shown("MainMenu"));
    EXPECT_EQ(w.ui()->txtNo1->text, "2");
    EXPECT_EQ(w.ui()->txtNo2->text, "3");
    EXPECT_EQ(w.ui()->score->text, "9");
    EXPECT_EQ(game->cntStar, 0);
    EXPECT_EQ(game->starTxt->text, "0");
    EXPECT_EQ(w.log.Count("LevelComplete"), builds + 1);  // the tower was rebuilt, for level 2

    // Restart from the game-over page: display and stars back to zero, the menu up.
    for (const char* button : {"RestartButton", "HomeButton"}) {
        game->cntStar = 2;
        game->starTxt->text = "2";
        w.ui()->UiUpdate(0.5f, 9);
        w.menu()->WindHide();
        pages->ShowGameOver(false, 9);
        w.Frame();
        ASSERT_TRUE(w.Click(std::string("GameOver/") + button)) << button;
        w.Run(0.55);
        EXPECT_FALSE(w.Shown("GameOver")) << button;
        EXPECT_TRUE(w.Shown("MainMenu")) << button;
        EXPECT_EQ(w.ui()->score->text, "0") << button;
        EXPECT_FLOAT_EQ(w.ui()->lvlProgressBar->fillAmount(), 0.0f) << button;
        EXPECT_EQ(game->starTxt->text, "0") << button;
        EXPECT_EQ(game->cntStar, 0) << button;
        EXPECT_EQ(w.store.GetInt("curr_level", 0), 2) << button;
    }
}

}  // namespace
