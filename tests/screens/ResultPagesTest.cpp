// The two pages that close a round, opened through the page controller as the round controller opens
// them: the game-over page's count-up, best score, continue offer and countdown; the level-complete
// page's caption, gain, rating counter and social button.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/Device.h"
#include "platform/ui/Image.h"
#include "tests/screens/PagesTestScene.h"
#include "tests/support/AdsConfig.h"

namespace {

using pagestest::PlayWorld;

TEST(GameOverPage, TheScoreCountsUpInFourTenthsAndTheBestIsTheStoredOne) {
    PlayWorld w;
    w.store.SetInt("best_scores", 40);
    w.menu()->WindHide();
    w.pages()->ShowGameOver(false, 27);
    spindle::GameOverPage* over = w.over();
    EXPECT_TRUE(w.Shown("GameOver"));
    EXPECT_EQ(over->lvlScore->text, "40");
    EXPECT_TRUE(w.Shown("GameOver/RestartPanel"));
    EXPECT_FALSE(w.Shown("GameOver/ContinuePanel"));

    std::vector<int> shown;
    const double opened = w.engine->clock().time;
    while (w.engine->clock().time < opened + 0.5) {
        w.Frame();
        shown.push_back(std::stoi(over->totalScore->text));
    }
    EXPECT_LT(shown.front(), 27);
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]);
    EXPECT_EQ(shown.back(), 27);
    // 27 is reached at 0.4 s, not before.
    const size_t reached = std::find(shown.begin(), shown.end(), 27) - shown.begin();
    EXPECT_NEAR(static_cast<double>(reached + 1) / 60.0, 0.4, 0.02);
}

TEST(GameOverPage, TheCountdownRunsSixToOneAndItsLapseRequestsAnInterstitialOnlyWhileThePageIsUp) {
    PlayWorld w;
    w.menu()->WindHide();
    // Eligible, but no rewarded advert is ready until the ad front lands: no offer.
    w.pages()->ShowGameOver(true, 30);
    spindle::GameOverPage* over = w.over();
    EXPECT_FALSE(w.Shown("GameOver/ContinuePanel"));
    EXPECT_TRUE(w.Shown("GameOver/RestartPanel"));

    // The offer's panel as the ad front will show it: the no-thanks button comes after 1.4 s.
    over->continuePage->SetActive(true);
    EXPECT_FALSE(over->noThanksBtn->activeSelf());
    const double opened = w.engine->clock().time;
    std::vector<std::string> labels;
    double lapsed = -1;
    while (w.engine->clock().time < opened + 6.5) {
        w.Frame();
        if (labels.empty() || labels.back() != over->timer->text) labels.push_back(over->timer->text);
        if (lapsed < 0 && w.log.Contains(testsupport::kInterstitialRequested)) {
            lapsed = w.engine->clock().time - opened;
        }
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"6", "5", "4", "3", "2", "1"}));
    EXPECT_TRUE(over->noThanksBtn->activeSelf());
    EXPECT_NEAR(lapsed, 5.5, 0.05);
    EXPECT_LE(over->ShowTime(), 0);
    EXPECT_TRUE(w.Shown("GameOver/RestartPanel"));
    EXPECT_FALSE(w.Shown("GameOver/ContinuePanel"));

    // Opened again and left at once: an inactive page does not count down.
    w.pages()->ShowGameOver(false, 3);
    w.over()->WindHide();
    const size_t ads = w.log.Count(testsupport::kInterstitialRequested);
    w.Run(7);
    EXPECT_EQ(w.log.Count(testsupport::kInterstitialRequested), ads);
}

TEST(GameOverPage, ContinueAndNoThanksStopTheCountdownWhenTheirActionRuns) {
    PlayWorld w;
    w.menu()->WindHide();
    spindle::GameOverPage* over = w.over();
    for (const char* button : {"ContinueButton", "NoThanksButton"}) {
        w.pages()->ShowGameOver(true, 30);
        over->continuePage->SetActive(true);
        over->restartPage->SetActive(false);
        w.Run(1.5);  // the no-thanks button is up
        const size_t rewarded = w.log.Count(testsupport::kRewardedRequested);
        const size_t interstitials = w.log.Count(testsupport::kInterstitialRequested);
        ASSERT_TRUE(w.Click(button)) << button;
        EXPECT_GT(over->ShowTime(), 0) << button;  // still counting during the bounce
        w.Run(0.55);
        EXPECT_LE(over->ShowTime(), 0) << button;
        EXPECT_TRUE(w.Shown("GameOver/RestartPanel")) << button;
        EXPECT_FALSE(w.Shown("GameOver/ContinuePanel")) << button;
        const bool isContinue = std::string(button) == "ContinueButton";
        EXPECT_EQ(w.log.Count(testsupport::kRewardedRequested), rewarded + (isContinue ? 1 : 0)) << button;
        EXPECT_EQ(w.log.Count(testsupport::kInterstitialRequested), interstitials + (isContinue ? 0 : 1))
            << button;
        w.Run(6);  // no lapse afterwards
        EXPECT_EQ(w.log.Count(testsupport::kInterstitialRequested), interstitials + (isContinue ? 0 : 1))
            << button;
    }
}

TEST(GameWinPage, TheCaptionNamesTheLevelAndTheGainFollowsTheStarCounter) {
    PlayWorld w;
    w.menu()->WindHide();
    w.pages()->ShowWin(7);
    EXPECT_EQ(w.win()->compTxt->text, "Level 7\nCOMPLETED!");
    w.game()->starTxt->text = "4";
    w.Frame();
    EXPECT_EQ(w.win()->coinTxt->text, "+4");
    EXPECT_TRUE(w.Shown("GameWin/SocialButton"));  // a level from 5 on
    // The stars over the card and on the rating panel are painted pictures, not bare (white) boxes.
    for (const char* star :
         {"GameWin/StarLeft", "GameWin/StarMiddle", "GameWin/StarRight", "GameWin/RatePanel/Stars/RateStar0",
          "GameWin/RatePanel/Stars/RateStar4", "RatePage/Stars/RateStar0"})
        EXPECT_TRUE(w.Find(star)->GetComponent<engine::Image>()->sprite) << star;
}

TEST(GameWinPage, EveryFifthWinShowsTheRatingPanelUntilThePlayerWentToTheStore) {
    PlayWorld w;
    w.menu()->WindHide();
    w.store.SetInt("RateCounterNumber", 3);
    w.pages()->ShowWin(1);
    EXPECT_FALSE(w.Shown("GameWin/RatePanel"));
    EXPECT_EQ(w.store.GetInt("RateCounterNumber", -1), 4);
    w.win()->WindHide();
    w.pages()->ShowWin(2);
    EXPECT_TRUE(w.Shown("GameWin/RatePanel"));
    EXPECT_EQ(w.store.GetInt("RateCounterNumber", -1), 0);
    // Its decline waits three seconds before it shows.
    EXPECT_FALSE(w.Shown("GameWin/RatePanel/NoThanksButton"));
    w.Run(3.1);
    ASSERT_TRUE(w.Click("RatePanel/NoThanksButton"));
    EXPECT_FALSE(w.Shown("GameWin/RatePanel"));
    EXPECT_TRUE(w.Shown("GameWin"));

    w.store.SetInt("RateFinal", 1);
    for (int i = 0; i < 6; ++i) {
        w.win()->WindHide();
        w.pages()->ShowWin(3 + i);
    }
    EXPECT_EQ(w.store.GetInt("RateCounterNumber", -1), 0);
    EXPECT_FALSE(w.Shown("GameWin/RatePanel"));
}

TEST(GameWinPage, TheSocialButtonAppearsFromLevelFiveAndGoesForGoodOncePressed) {
    PlayWorld w;
    w.menu()->WindHide();
    // The level just won counts, not the next one that the win stores at once.
    w.store.SetInt("curr_level", 5);
    w.pages()->ShowWin(4);
    EXPECT_FALSE(w.Shown("GameWin/SocialButton"));
    w.win()->WindHide();
    w.store.SetInt("curr_level", 6);
    w.pages()->ShowWin(5);
    EXPECT_TRUE(w.Shown("GameWin/SocialButton"));

    ASSERT_TRUE(w.Click("SocialButton"));
    EXPECT_FALSE(w.Shown("GameWin/SocialButton"));
    EXPECT_TRUE(w.store.HasKey("instagram_pressed"));
    const auto opened = engine::Device::Current().urlOpener().opened();
    ASSERT_EQ(opened.size(), 1u);
    // The remote setting, or the scene's address when the settings have not answered.
    EXPECT_EQ(opened[0].rfind("https://www.instagram.com/", 0), 0u) << opened[0];

    w.win()->WindHide();
    w.store.SetInt("curr_level", 9);
    w.pages()->ShowWin(9);
    EXPECT_FALSE(w.Shown("GameWin/SocialButton"));
}

}  // namespace
