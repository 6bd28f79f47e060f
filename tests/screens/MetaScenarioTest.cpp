// The meta-game in the shipped game, driven from the outside: the page probe (the game plus a player
// that smashes its way down and a wait for a state) runs headless from a fresh data directory, and the
// tests read its dumps and its log. The shop (first opening, an exact purchase, select, too few coins,
// the congratulation panel's no-thanks), the achievements (seeding, a level's best score, a game over),
// the settings switches, the rating panel and the in-app review, and the first launch's quality test.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/store/PreferenceStore.h"
#include "tests/support/AdsConfig.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace {

using json = nlohmann::json;

// Every test gets its own temporary directory, and the script, log, dumps and data folder all sit
// inside it. Two calls of Run in one test therefore act as two launches of the same installation:
// what the first run saved is there for the second. Store slips values in between launches, and
// Fresh starts again with an empty installation.
class Meta : public ::testing::Test {
protected:
    // Runs the probe with `script` ("DUMP name" lines write dumps beside it); more flags after.
    testsupport::ProcessResult Run(const std::string& script, std::vector<std::string> flags = {},
                                   int expect = 0) {
        // A line such as "DUMP first" becomes "dump <dir>/first.json", which is where
        // Dump("first") looks for it. The rfind from position 0 is a prefix test, and substr(5)
        // skips "DUMP " with its space. Other lines pass through unchanged, with the newline that
        // getline took off put back.
        std::string text;
        std::istringstream lines(script);
        for (std::string line; std::getline(lines, line);)
            text +=
                (line.rfind("DUMP ", 0) == 0 ? "dump " + dir->file(line.substr(5) + ".json") : line) + "\n";
        testsupport::WriteText(dir->file("script.txt"), text);
        std::vector<std::string> args{"--headless",
                                      "--seed",
                                      "7",
                                      "--data-dir",
                                      dir->file("data"),
                                      "--script",
                                      dir->file("script.txt"),
                                      "--log",
                                      dir->file("log.txt"),
                                      "--ads-config",
                                      testsupport::UnfilledAdsUrl()};
        // The caller's flags come after the fixed ones, so a test can add a platform, a clock or a
        // frame rate without repeating the rest.
        args.insert(args.end(), flags.begin(), flags.end());
        auto r = testsupport::RunProcess(SC_PAGES_PROBE, args, dir->path().string());
        // A wrong exit code fails the test but does not stop it, since a fatal gtest assertion
        // can't be used in a function that returns a value. The probe's error output is shown with
        // the failure.
        EXPECT_EQ(r.exitCode, expect) << r.err;
        return r;
    }
    // Returns a parsed copy. Text that isn't JSON makes json::parse throw, which ends the test as
    // a failure, so a dump must have been written by an earlier Run before it is asked for.
    json Dump(const std::string& name) const {
        return json::parse(testsupport::ReadText(dir->file(name + ".json")));
    }
    std::string Log() const { return testsupport::ReadText(dir->file("log.txt")); }
    // The search resumes one character after each match, so overlapping matches would count too.
    // The text must not be empty.
    size_t Count(const std::string& what) const {
        const std::string log = Log();
        size_t n = 0;
        for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
        return n;
    }
    // Writes stored values before a run, as an earlier launch would have left them.
    void Store(const std::vector<std::pair<std::string, int>>& ints, const std::string& firstDay = "") {
        std::filesystem::create_directories(dir->file("data"));
        // This is the database inside the data folder that Run hands to the probe, so it has to be
        // written between runs. Keys not named here are meant to keep what the last launch stored.
        engine::PreferenceStore store(dir->file("data") + "/prefs.db");
        for (const auto& [k, v] : ints) store.SetInt(k, v);
        if (!firstDay.empty()) store.SetString("first_start_day", firstDay);
        store.Save();
    }

    // From here on Dump and Log look in the new directory only. Read what is needed from the
    // earlier runs first, and write again any extra file a test had put beside the script.
    void Fresh() { dir = std::make_unique<testsupport::TempDir>(); }

    std::unique_ptr<testsupport::TempDir> dir = std::make_unique<testsupport::TempDir>();
};

// Each "until" gives a state, the value to wait for and a limit in seconds. The shop is waited for
// rather than expected at once, because an interstitial gate stands before it.
const std::string kOpenShop = "until pages.MainMenu true 15\nclick ShopButton\nuntil pages.Shop true 5\n";

TEST_F(Meta, TheShopMarksThePlainBallOwnedSellsAtAnExactBalanceAndTheBallWearsTheSelectedSkin) {
    Run(kOpenShop + "DUMP first\nquit\n");
    const json first = Dump("first");
    const json& skins = first["shop"]["coinSkins"];
    ASSERT_GE(skins.size(), 2u);
    EXPECT_EQ(skins[0]["face"], "tick");
    EXPECT_EQ(first["prefs"]["shop_item_unlocked_0"], 1);
    for (size_t i = 1; i < skins.size(); ++i) EXPECT_EQ(skins[i]["face"], "buy") << i;
    // Prices are read from the running shop, so the test holds whatever the price list says.
    const int price = skins[1]["price"];
    const int dearer = skins[2]["price"];
    // The second launch owns exactly the price of skin 1. Unless skin 2 costs more, the refused
    // purchase below would prove nothing.
    ASSERT_GT(dearer, price);

    // A second launch with exactly the price of skin 1: the dearer skin 2 stays unsold.
    Store({{"TALU_COINS", price}});
    // BuySkin1 is pressed twice: the first press buys the skin, the second, once it is owned, puts
    // it in use. The three-second wait lets the no-thanks button appear. The last press on
    // ShopButton checks that the menu's button is back, since a click that finds no button makes
    // the probe exit with 3 and Run expects 0.
    Run(kOpenShop +
        "click BuySkin2\nwait 1\nDUMP poor\nclick BuySkin1\nwait 0.6\nDUMP bought\nwait 3\nDUMP later\n"
        "click NoThanksButton\nwait 1\nDUMP gate\nwait 1\nDUMP closed\nclick BuySkin1\nwait 0.6\nDUMP "
        "selected\n"
        "click Shop/CloseButton\nwait 1\nDUMP menu\nclick ShopButton\nwait 0.1\nquit\n");
    const json poor = Dump("poor");
    EXPECT_EQ(poor["coins"], price);
    EXPECT_EQ(poor["shop"]["coinSkins"][2]["face"], "buy");
    EXPECT_FALSE(poor["pages"]["ShopCongrats"].get<bool>());

    const json bought = Dump("bought");
    EXPECT_EQ(bought["coins"], 0);
    EXPECT_EQ(bought["prefs"]["TALU_COINS"], 0);
    EXPECT_EQ(bought["shop"]["coinSkins"][1]["face"], "select");
    EXPECT_EQ(bought["shop"]["inUse"], 0) << "buying does not put the skin in use";
    EXPECT_TRUE(bought["pages"]["ShopCongrats"].get<bool>());

    // The no-thanks closes the panel behind the overlay and an interstitial.
    EXPECT_TRUE(Dump("gate")["pages"]["LoadingOverlay"].get<bool>());
    // One second after the no-thanks the overlay is up and the panel is still behind it; the
    // "closed" dump a second later has neither.
    EXPECT_TRUE(Dump("gate")["pages"]["ShopCongrats"].get<bool>());
    const json closed = Dump("closed");
    EXPECT_FALSE(closed["pages"]["ShopCongrats"].get<bool>());
    EXPECT_FALSE(closed["pages"]["LoadingOverlay"].get<bool>());
    // A lower bound, because the script presses ShopButton once more at its end and that may add a
    // request.
    EXPECT_GE(Count(testsupport::kInterstitialRequested), 2u) << "the shop gate's and the no-thanks'";

    const json selected = Dump("selected");
    EXPECT_EQ(selected["shop"]["coinSkins"][1]["face"], "tick");
    // The tick moves: the plain ball stays owned, so it falls back to "select" and not to "buy".
    EXPECT_EQ(selected["shop"]["coinSkins"][0]["face"], "select");
    EXPECT_EQ(selected["shop"]["inUse"], 1);
    // The newline in the pattern keeps "Number : 10" and the like from matching.
    EXPECT_NE(Log().find("Number : 1\n"), std::string::npos) << "the ball changed its model";

    // The shop closed, the menu is whole: its shop button is back.
    const json menu = Dump("menu");
    EXPECT_FALSE(menu["pages"]["Shop"].get<bool>());
    EXPECT_TRUE(menu["pages"]["MainMenu"].get<bool>());
}

TEST_F(Meta, TheNoThanksOfTheCongratulationPanelWaitsThreeSeconds) {
    Store({{"TALU_COINS", 100000}});
    // 2.5 s after the purchase there is no no-thanks to press (exit code 3); at 3.3 s there is.
    Run(kOpenShop + "click BuySkin3\nwait 2.5\nclick NoThanksButton\nquit\n", {}, 3);
    // The same data folder is used again, so this run buys a different skin: a skin already owned
    // would be selected instead, and no panel would open.
    Run(kOpenShop + "click BuySkin4\nwait 3.3\nclick NoThanksButton\nquit\n");
}

TEST_F(Meta, AnAchievementThatIsReachedMakesItsCellSelectableAndIsRecordedOnce) {
    // A best score of 250 reaches slot 1 ("Score 200!").
    Store({{"best_scores", 250}});
    Run(kOpenShop +
        "DUMP open\nclick AchievementsTab\nclick SkinCell1\nwait 0.3\nDUMP chosen\n"
        "click SkinCell3\nwait 0.3\nDUMP locked\n"
        "click Shop/CloseButton\nwait 1\nclick ShopButton\nuntil pages.Shop true 5\nwait 0.1\n"
        "DUMP reopened\nquit\n");
    const json open = Dump("open");
    EXPECT_EQ(open["shop"]["tab"], "balls");
    // A cell's value of 1 or more means the goal is reached. A score of 250 against 200 passes it,
    // so the check is for at least 1.
    EXPECT_GE(open["shop"]["cells"][1].get<double>(), 1.0);
    EXPECT_LT(open["shop"]["cells"][3].get<double>(), 1.0);
    EXPECT_EQ(open["prefs"]["an_item_unlocked_1"], 1);
    // Asked with contains, because operator[] on a const json must not be given a missing key.
    EXPECT_FALSE(open["prefs"].contains("an_item_unlocked_3"));
    EXPECT_EQ(open["shop"]["coinSkins"][1]["face"], "buy") << "earned, not bought";
    const json chosen = Dump("chosen");
    EXPECT_EQ(chosen["shop"]["chosen"], 1);
    EXPECT_EQ(chosen["shop"]["inUse"], 1) << "the ball wears the earned skin";
    EXPECT_EQ(Dump("locked")["shop"]["chosen"], 1) << "a locked cell changes nothing";
    EXPECT_EQ(chosen["shop"]["tab"], "achievements");
    EXPECT_EQ(Dump("reopened")["shop"]["tab"], "balls") << "the shop opens on its balls";
    // The locked cell's press is logged as well, so it did arrive and was turned down, rather than
    // missing its target.
    EXPECT_EQ(Count("ClickOnItem"), 2u);
}

TEST_F(Meta, AchievementCountersAreSeededOnceForAnOldPlayerAndNotForANewOne) {
    Run("until pages.MainMenu true 15\nclick ShopButton\nuntil pages.Shop true 5\nDUMP fresh\nquit\n");
    // Copied by value: operator[] returns a reference into the temporary dump, which is gone at
    // the end of the statement.
    const json fresh = Dump("fresh")["achievements"];
    EXPECT_EQ(fresh["sus_first"], 1);
    EXPECT_EQ(fresh["sus_play_total"], 0);

    Fresh();
    Store({{"curr_level", 10}}, "Wednesday, February 24, 2027");
    // With the clock fixed at 26 February, the stored first day of 24 February is two days back
    // whenever the test is run.
    const std::vector<std::string> clock{"--device-time", "2027-02-26T12:00:00"};
    Run(kOpenShop + "DUMP seeded\nquit\n", clock);
    const json seeded = Dump("seeded")["achievements"];
    EXPECT_EQ(seeded["sus_play_total"], 12);
    EXPECT_EQ(seeded["sus_complete"], 10);
    EXPECT_EQ(seeded["sus_lvl_score_best"], 2);
    // 3 differs from the seeded 12, so a second seeding would show.
    Store({{"sus_play_total", 3}});
    Run(kOpenShop + "DUMP again\nquit\n", clock);
    EXPECT_EQ(Dump("again")["achievements"]["sus_play_total"], 3) << "seeded once";
}

TEST_F(Meta, ALevelsScoreBeatsTheStoredBestAndAGameOverWithNoScoreStillCounts) {
    // With sus_first already set, the counters count as seeded and the stored best of 5 stays
    // until the round beats it.
    Store({{"sus_first", 1}, {"sus_lvl_score_best", 5}});
    Run("until pages.MainMenu true 15\nclick PlayButton\nwait 0.7\nsmash finish\nuntil round.finished true "
        "150\n"
        "smash off\nwait 1\nDUMP won\nclick NextButton\nwait 1\nclick PlayButton\nwait 0.7\nsmash crash\n"
        "until pages.GameOver true 150\nsmash off\nwait 0.5\nDUMP over\nquit\n");
    const json won = Dump("won");
    const int score = won["round"]["score"];
    // The round must beat the stored 5, or the next check could not tell a new best from the old
    // one.
    ASSERT_GT(score, 5);
    EXPECT_EQ(won["achievements"]["sus_lvl_score_best"], score);
    EXPECT_EQ(won["achievements"]["sus_complete"], 1);
    EXPECT_EQ(won["achievements"]["score"], 0);
    const json over = Dump("over")["achievements"];
    // One round won and one lost: two plays, of which one is a game over.
    EXPECT_EQ(over["sus_play_total"], 2);
    EXPECT_EQ(over["sus_gameover"], 1);

    // A crash before any smash: score 0, counted all the same.
    Fresh();
    Run("until pages.MainMenu true 15\nclick PlayButton\nwait 0.7\nsmash crash\nuntil pages.GameOver true "
        "150\n"
        "DUMP zero\nquit\n");
    const json zero = Dump("zero")["achievements"];
    EXPECT_EQ(zero["sus_play_total"], 1);
    EXPECT_EQ(zero["sus_gameover"], 1);
}

TEST_F(Meta, SoundOffSilencesEveryEffectAtOnceAndAfterARelaunch) {
    Run("until pages.MainMenu true 15\nclick SettingsButton\nwait 1\nDUMP open\nclick SoundButton\nwait 0.1\n"
        "DUMP off\nclick Settings/CloseButton\nwait 1\nquit\n");
    EXPECT_EQ(Dump("open")["settings"]["sound"], "on");
    const json off = Dump("off");
    EXPECT_EQ(off["settings"]["sound"], "off");
    EXPECT_TRUE(off["settings"]["soundOff"].get<bool>());
    EXPECT_EQ(off["prefs"]["sfx_mute"], 1);
    // The next launch is silent from its start, with no panel opened.
    Run("until pages.MainMenu true 15\nDUMP relaunch\nquit\n");
    EXPECT_TRUE(Dump("relaunch")["settings"]["soundOff"].get<bool>());
    // A stored value other than 0 or 1 leaves the face alone.
    Store({{"sfx_mute", 7}});
    // The panel is opened so that the face has its chance to follow the stored 7; it keeps showing
    // "on".
    Run("until pages.MainMenu true 15\nclick SettingsButton\nwait 1\nDUMP odd\nquit\n");
    EXPECT_EQ(Dump("odd")["settings"]["sound"], "on");
}

TEST_F(Meta, VibrationOffBuzzesOnceAndThenNothingWhilePlaying) {
    Run("until pages.MainMenu true 15\nclick SettingsButton\nwait 1\nclick VibrationButton\nwait 0.2\n"
        "DUMP off\nclick Settings/CloseButton\nwait 1\nclick PlayButton\nwait 0.7\nsmash finish\nwait 3\n"
        "DUMP played\nsmash off\nquit\n",
        {"--platform", "android"});
    EXPECT_EQ(Dump("off")["settings"]["vibration"], "off");
    EXPECT_EQ(Dump("off")["prefs"]["vibro_mute"], 1);
    // The ball bounced (and buzzed) on the menu before; after the switch's own pulse, nothing.
    const std::string log = Log();
    const size_t buzz = log.find("vibrator.vibrate(10)\n");
    ASSERT_NE(buzz, std::string::npos);
    // Starting one character into the switch's own pulse stops that pulse from matching the search
    // below.
    const std::string after = log.substr(buzz + 1);
    EXPECT_EQ(after.find("vibrator.vibrate("), std::string::npos) << "no bounce or smash pulses";
    // Floors were smashed, so the silence is not just a ball that did nothing.
    EXPECT_GT(Dump("played")["round"]["smashed"].get<int>(), 0);
}

TEST_F(Meta, TheSettingsLinksGoThroughTheSafeOpener) {
    Run("until pages.MainMenu true 15\nclick SettingsButton\nwait 1\nclick Settings/MoreGamesButton\nwait "
        "0.6\n"
        "click Settings/ContactButton\nwait 0.6\nclick Settings/RateButton\nwait 0.6\n"
        "click Settings/PrivacyButton\nwait 0.6\nquit\n");
    const std::string log = Log();
    for (const char* address : {"developer?id=", "mailto:", "details?id=com.spindlecrash.game", "privacy"})
        EXPECT_NE(log.find(address), std::string::npos) << address;
}

TEST_F(Meta, TheFifthCompletionShowsTheRatingPanelAndItsRateButtonEndsTheQuestion) {
    Store({{"RateCounterNumber", 3}});
    const std::string win =
        "click PlayButton\nwait 0.7\nsmash finish\nuntil round.finished true 150\nsmash off\nwait 1\n";
    // The counter starts at 3, so the first win here is the fourth completion and the second the
    // fifth, where the panel is due.
    Run("until pages.MainMenu true 15\n" + win + "DUMP fourth\nclick NextButton\nwait 1\n" + win +
        "DUMP fifth\nwait 3\nclick RateNowButton\nwait 0.8\nDUMP rated\nquit\n");
    EXPECT_FALSE(Dump("fourth")["pages"]["RatePanel"].get<bool>());
    const json fifth = Dump("fifth");
    EXPECT_TRUE(fifth["pages"]["RatePanel"].get<bool>());
    EXPECT_EQ(fifth["rating"]["panelStars"], 3);
    const json rated = Dump("rated");
    EXPECT_EQ(rated["prefs"]["RateFinal"], 1);
    EXPECT_TRUE(rated["pages"]["RatePanel"].get<bool>()) << "left up until declined or the page goes";
    EXPECT_NE(Log().find("details?id=com.spindlecrash.game"), std::string::npos);

    // Five more completions later (the counter at 4 again): no panel once the player has rated.
    Store({{"RateCounterNumber", 4}});
    // One win takes the counter from 4 to 5 again, so only the stored RateFinal keeps the panel
    // away.
    Run("until pages.MainMenu true 15\n" + win + "DUMP tenth\nquit\n");
    EXPECT_FALSE(Dump("tenth")["pages"]["RatePanel"].get<bool>());
}

TEST_F(Meta, TheRatingPageShowsOnceFromItsLevelOrWhenForcedAndOnlyFiveStarsGoToTheStore) {
    // The remote settings ask for the page from level 20 on; at 19 only a forced request shows it.
    testsupport::WriteText(dir->file("remote.json"), R"({"inapp_rate_level_android": 20})");
    const std::vector<std::string> remote{"--remote-settings", "file://" + dir->file("remote.json")};
    Store({{"curr_level", 19}});
    Run("until pages.MainMenu true 15\nrateus level\nwait 0.1\nDUMP early\nrateus force\nwait 0.3\n"
        "DUMP forced\nclick RatePage/RateStar3\nwait 0.6\nDUMP four\nclick RatePage/RateNowButton\nwait 0.3\n"
        "DUMP closed\nrateus force\nwait 0.1\nDUMP again\nquit\n",
        remote);
    EXPECT_FALSE(Dump("early")["pages"]["RatePage"].get<bool>());
    // A request turned down for its level leaves no mark, so the page's single showing is still to
    // come.
    EXPECT_FALSE(Dump("early")["prefs"].contains("rateus_is_showed"));
    const json forced = Dump("forced");
    EXPECT_TRUE(forced["pages"]["RatePage"].get<bool>());
    EXPECT_EQ(forced["prefs"]["rateus_is_showed"], 1);
    EXPECT_EQ(forced["rating"]["pageStars"], 0);
    // The star buttons are numbered from 0: RateStar3 gives four stars, RateStar4 five.
    EXPECT_EQ(Dump("four")["rating"]["pageStars"], 4);
    EXPECT_FALSE(Dump("closed")["pages"]["RatePage"].get<bool>());
    EXPECT_EQ(Log().find("details?id="), std::string::npos) << "four stars open nothing";
    EXPECT_FALSE(Dump("again")["pages"]["RatePage"].get<bool>()) << "shown once, even when forced";

    // At level 20 it shows by itself; five stars open the store page, and the panel's "RateFinal"
    // is left alone.
    Fresh();
    testsupport::WriteText(dir->file("remote.json"), R"({"inapp_rate_level_android": 20})");
    Store({{"curr_level", 20}});
    Run("until pages.MainMenu true 15\nrateus level\nwait 0.3\nDUMP shown\nclick RatePage/RateStar4\nwait "
        "0.6\n"
        "click RatePage/RateNowButton\nwait 0.3\nDUMP rated\nquit\n",
        {"--remote-settings", "file://" + dir->file("remote.json")});
    EXPECT_TRUE(Dump("shown")["pages"]["RatePage"].get<bool>());
    const json rated = Dump("rated");
    EXPECT_FALSE(rated["pages"]["RatePage"].get<bool>());
    EXPECT_NE(Log().find("details?id=com.spindlecrash.game"), std::string::npos);
    EXPECT_FALSE(rated["prefs"].contains("RateFinal"));
}

TEST_F(Meta, AMessageWhileTheMessagePageIsUpReplacesItsTextAndOkClosesIt) {
    Run("until pages.MainMenu true 15\nmessage First words\nwait 0.2\nmessage Second words\nwait 0.2\n"
        "DUMP shown\nclick OkButton\nwait 0.7\nDUMP closed\nquit\n");
    const json shown = Dump("shown");
    EXPECT_TRUE(shown["pages"]["Message"].get<bool>());
    EXPECT_EQ(shown["labels"]["message"], "Second words");
    EXPECT_FALSE(Dump("closed")["pages"]["Message"].get<bool>());
}

TEST_F(Meta, TheReviewServiceSeesARequestThenALaunchAtEachStartAndARequestErrorStopsIt) {
    Run("wait 8\nquit\n");
    const std::string log = Log();
    const size_t shown = log.find("review: the store's review card was shown");
    EXPECT_NE(shown, std::string::npos);

    // A store that fails the request: nothing is launched.
    testsupport::TempDir resources;
    // The whole resource folder is copied so that only the review settings differ and the source
    // tree stays untouched.
    std::filesystem::copy(SC_SOURCE_DIR "/resources", resources.file("res"),
                          std::filesystem::copy_options::recursive);
    testsupport::WriteText(
        resources.file("res") + "/review_service.json",
        R"({"request": {"latency": 0.3, "error": "request_failed"}, "launch": {"latency": 1}})");
    setenv("SPINDLE_CRASH_RESOURCES", resources.file("res").c_str(), 1);
    Fresh();
    Run("wait 8\nquit\n");
    // Cleared before the checks, so that later tests in this process find the usual resources.
    unsetenv("SPINDLE_CRASH_RESOURCES");
    EXPECT_NE(Log().find("review: the review flow request failed (request_failed)"), std::string::npos);
    EXPECT_EQ(Log().find("review card was shown"), std::string::npos);
    // Neither outcome of a launch is logged, so the failed request ended the matter.
    EXPECT_EQ(Log().find("did not launch"), std::string::npos);
}

TEST_F(Meta, ASlowFirstLaunchStepsTheQualityDownOnceAndLaterLaunchesRunNoTest) {
    Run("wait 20\nDUMP slow\nquit\n", {"--fps", "20", "--debug-console"});
    const json slow = Dump("slow");
    const std::string console = slow["console"];
    EXPECT_NE(console.find("quality_test // START"), std::string::npos);
    size_t lows = 0;
    for (size_t at = console.find("min FPS 20\n"); at != std::string::npos;
         at = console.find("min FPS 20\n", at + 1))
        ++lows;
    // The newline in the pattern keeps a value such as 200 from being counted.
    EXPECT_EQ(lows, 10u);
    EXPECT_NE(console.find("change Quality Level"), std::string::npos);
    // Levels are indexed from 0, so size - 1 is the last and size - 2 one step below it: with six
    // names, 4 instead of 5.
    EXPECT_EQ(slow["quality"]["level"].get<int>(), static_cast<int>(slow["quality"]["names"].size()) - 2);
    EXPECT_EQ(slow["prefs"]["quality_test"], 1);

    Run("wait 20\nDUMP again\nquit\n", {"--fps", "20", "--debug-console"});
    const json again = Dump("again");
    EXPECT_EQ(again["console"].get<std::string>().find("quality_test"), std::string::npos);
    // The stored quality_test flag skips the test even at 20 frames a second, and the level is the
    // last one again: the step down did not carry over to this launch.
    EXPECT_EQ(again["quality"]["level"].get<int>(), static_cast<int>(again["quality"]["names"].size()) - 1);

    Fresh();
    Run("wait 20\nDUMP fast\nquit\n", {"--fps", "60", "--debug-console"});
    const json fast = Dump("fast");
    EXPECT_EQ(fast["console"].get<std::string>().find("min FPS"), std::string::npos);
    EXPECT_EQ(fast["quality"]["level"].get<int>(), static_cast<int>(fast["quality"]["names"].size()) - 1);
}

}  // namespace
