// The round on the real binary, headless, each run from a fresh data directory: scripted presses on
// level 1 (five empty floors over the first walls), read back through the state dumps and the log;
// and the autoplayer clearing level 1, with the Android bridge's record of the haptic pulses.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "platform/store/PreferenceStore.h"
#include "tests/support/AdsConfig.h"
#include "tests/support/GameRun.h"
#include "tests/support/PinnedLayouts.h"
#include "tests/support/Process.h"
#include "tests/support/ShippedScene.h"
#include "tests/support/TempDir.h"

using testsupport::GameRun;
using testsupport::ReadText;
using testsupport::RunGame;
using testsupport::RunProcess;
using testsupport::WriteText;

namespace {

// The game times of the log lines whose text matches `pattern` whole, in order.
std::vector<double> Times(const std::string& log, const std::string& pattern) {
    std::vector<double> out;
    const std::regex line("^([0-9.]+) L (" + pattern + ")$", std::regex::multiline);
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
        out.push_back(std::stod((*it)[1]));
    return out;
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// Seed 1 on level 1 of the pinned layouts: a press from the top smashes the five empty floors, then
// meets a wall; a second press from there meets a wall first. No advert fills, so none covers the
// play area when the presses come (the first launch's app-open advert would, from 1 s on).
const std::vector<std::string> kSeedOne{"--scene", "Play",         "--seed",
                                        "1",       "--ads-config", testsupport::UnfilledAdsUrl()};

GameRun RunPinned(const testsupport::TempDir& dir, const std::string& script) {
    return RunGame(dir, script, kSeedOne, {testsupport::PinnedResources(dir)});
}
const std::string kStart = "wait 0.5\nclick PlayButton\nwait 0.5\n";

TEST(RoundRun, EmptyFloorsSmashOneByOneAWallIsSurvivedByLettingGoAndAWallMetFirstKills) {
    testsupport::TempDir dir;
    GameRun r = RunPinned(dir, kStart +
                                   "DUMP\npress\nwait 0.32\nDUMP\nrelease\nwait 0.2\nDUMP\nwait 0.2\nDUMP\n"
                                   "press\nwait 0.1\nDUMP\nwait 1.35\nDUMP\nwait 0.2\nDUMP\nquit\n");
    ASSERT_EQ(r.dumps.size(), 7u);
    const auto& before = r.dumps[0];
    EXPECT_EQ(before["pages"]["MainMenu"], false);
    EXPECT_EQ(before["round"]["smashed"], 0);

    // One BrickDie per floor, each a game step or two after the last, one point each.
    const std::vector<double> floors = Times(r.log, "[0-9]+--40");
    ASSERT_EQ(floors.size(), 5u) << r.log.substr(r.log.find("isMOve"), 600);
    for (int k = 1; k <= 5; ++k)
        EXPECT_NE(r.log.find(" L " + std::to_string(k) + "--40\n"), std::string::npos) << k;
    for (size_t k = 1; k < floors.size(); ++k) {
        EXPECT_GT(floors[k], floors[k - 1]);
        EXPECT_LT(floors[k] - floors[k - 1], 0.1);  // 0.28 apart at 6 units a second
    }
    // The wall after them: something was smashed in this press, so the ball rests on it.
    const std::vector<double> walls = Times(r.log, "Move 3 : [0-9]+");
    ASSERT_EQ(walls.size(), 2u);
    EXPECT_NE(r.log.find(" L Move 3 : 5\n"), std::string::npos);
    const auto& onWall = r.dumps[1];
    EXPECT_EQ(onWall["round"]["smashed"], 5);
    EXPECT_EQ(onWall["round"]["score"], 5);
    EXPECT_EQ(onWall["ball"]["stopped"], true);
    EXPECT_EQ(onWall["ball"]["dead"], false);
    // Let go within 0.1 s of the contact: alive, and bouncing again.
    const std::vector<double> releases = Times(r.log, "isMOve L: False");
    ASSERT_GE(releases.size(), 1u);
    EXPECT_LT(releases[0] - walls[0], 0.1);
    const nlohmann::json& after1 = r.dumps[2];
    const nlohmann::json& after2 = r.dumps[3];
    for (const auto* d : {&after1, &after2}) {
        EXPECT_EQ((*d)["ball"]["dead"], false);
        EXPECT_EQ((*d)["ball"]["stopped"], false);
    }
    EXPECT_GT(std::abs(after1["ball"]["y"].get<double>() - after2["ball"]["y"].get<double>()), 0.05);

    // The next press meets a wall before anything else: dead at once, the crash sequence runs.
    EXPECT_NE(r.log.find(" L Move 3 : 0\n"), std::string::npos);
    const auto& dead = r.dumps[4];
    EXPECT_EQ(dead["ball"]["dead"], true);
    EXPECT_EQ(dead["pages"]["LoadingOverlay"], true);
    EXPECT_EQ(dead["round"]["score"], 5);
    // 1.45 s later the overlay is still up; the game-over page comes at 1.5 s, the best score is
    // stored and the running score cleared.
    const nlohmann::json& wait = r.dumps[5];
    const nlohmann::json& over = r.dumps[6];
    ASSERT_LT(wait["time"].get<double>() - walls[1], 1.5);
    ASSERT_GT(over["time"].get<double>() - walls[1], 1.5);
    EXPECT_EQ(wait["pages"]["LoadingOverlay"], true);
    EXPECT_EQ(wait["pages"]["GameOver"], false);
    EXPECT_FALSE(wait["prefs"].contains("best_scores"));
    EXPECT_EQ(over["pages"]["LoadingOverlay"], false);
    EXPECT_EQ(over["pages"]["GameOver"], true);
    EXPECT_EQ(over["prefs"]["best_scores"], 5);
    EXPECT_EQ(over["round"]["score"], 0);
    EXPECT_EQ(over["round"]["smashed"], 5);
    EXPECT_EQ(Count(r.log, " E "), 0u);
}

TEST(RoundRun, HoldingOnAWallPastTheGraceKills) {
    testsupport::TempDir dir;
    // The wall is met about 0.27 s into the press: a grace of 0.1 s (a tenth of that, kept to at
    // least 0.1).
    GameRun r = RunPinned(dir, kStart + "press\nwait 0.33\nDUMP\nwait 0.07\nDUMP\nquit\n");
    ASSERT_EQ(r.dumps.size(), 2u);
    const std::vector<double> walls = Times(r.log, "Move 3 : 5");
    ASSERT_EQ(walls.size(), 1u);
    const nlohmann::json& held = r.dumps[0];
    const nlohmann::json& late = r.dumps[1];
    ASSERT_LT(held["time"].get<double>() - walls[0], 0.1);
    ASSERT_GT(late["time"].get<double>() - walls[0], 0.1 + 1.0 / 60);
    EXPECT_EQ(held["ball"]["stopped"], true);
    EXPECT_EQ(held["ball"]["dead"], false);
    EXPECT_EQ(late["ball"]["dead"], true);
    EXPECT_EQ(late["pages"]["LoadingOverlay"], true);
    EXPECT_TRUE(Times(r.log, "isMOve L: False").empty());  // never let go
}

TEST(RoundRun, HeldOnTheSeamOfAWallAndAFreePartTheBallStillMeetsItsEnd) {
    // Seed 3 on the pinned level 1: the last press comes down where a wall part meets a free one.
    // The floor smashes and the ball goes on down the tower's axis to the next wall, where holding
    // on kills it; it never drifts off the tower with nothing to smash and nothing to kill it.
    testsupport::TempDir dir;
    GameRun r = RunGame(dir,
                        "wait 1\nclick PlayButton\nwait 0.6\nhold 0.4\nwait 0.2\nhold 0.1\nwait 0.2\npress\n"
                        "wait 8\nDUMP\nquit\n",
                        {"--scene", "Play", "--seed", "3", "--ads-config", testsupport::UnfilledAdsUrl()},
                        {testsupport::PinnedResources(dir)});
    ASSERT_EQ(r.dumps.size(), 1u);
    const auto& d = r.dumps[0];
    EXPECT_EQ(d["ball"]["driven"], false);
    EXPECT_TRUE(d["ball"]["dead"].get<bool>() || d["round"]["finished"].get<bool>()) << d.dump();
    EXPECT_GT(d["round"]["smashed"].get<int>(), 8);
}

TEST(RoundRun, SimulatedPlayersRepeatWithTheSeedAndAnUnknownSkillIsRefused) {
    auto play = [](const char* skill, const char* seed) {
        testsupport::TempDir dir;
        // At a fixed device clock, so that the logs can repeat too.
        GameRun r = RunGame(dir, "",
                            {"--scene", "Play", "--seed", seed, "--autoplay", "--autoplay-skill", skill,
                             "--device-time", "2027-03-01T10:00:00", "--uptime", "500"});
        return r.process.out + ReadText(dir.file("log.txt"));
    };
    for (const char* skill : {"novice", "casual", "expert", "holder", "tapper"}) {
        SCOPED_TRACE(skill);
        const std::string first = play(skill, "11");
        EXPECT_NE(first.find("round 1: level 1 "), std::string::npos) << first;
        EXPECT_EQ(play(skill, "11"), first);
    }
    testsupport::TempDir dir;
    auto bad = RunProcess(SC_GAME_BINARY,
                          {"--headless", "--data-dir", dir.file("data"), "--autoplay-skill", "wizard"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("--autoplay-skill"), std::string::npos) << bad.err;
}

TEST(RoundRun, HoldingDownFromThePlayPressCrashesOnLevelThreeOfTheShippedLayouts) {
    // The third level teaches letting go: a player who presses once the round is in play and
    // never lets go meets a wall before fire mode can carry the ball through.
    for (const char* seed : {"1", "2", "3", "4"}) {
        SCOPED_TRACE(seed);
        testsupport::TempDir dir;
        std::filesystem::create_directories(dir.file("data"));
        {
            engine::PreferenceStore store(dir.file("data/prefs.db"));
            store.SetInt("curr_level", 3);
            ASSERT_TRUE(store.Save());
        }
        GameRun r =
            RunGame(dir, "", {"--scene", "Play", "--seed", seed, "--autoplay", "--autoplay-skill", "holder"});
        EXPECT_NE(r.process.out.find("round 1: level 3 failed"), std::string::npos) << r.process.out;
        // One press, held to the end: the crash, not a release, ended the drive.
        const size_t end = r.log.find("autoplay: round 1 failed");
        ASSERT_NE(end, std::string::npos);
        EXPECT_EQ(Count(r.log.substr(0, end), "isMOve L: True"), 1u);
        EXPECT_EQ(Count(r.log.substr(0, end), "isMOve L: False"), 0u);
    }
}

TEST(RoundRun, AutoplayClearsLevelOneAndThePulsesFollowTheVibrationSetting) {
    struct Case {
        const char* platform;
        bool muted;
    };
    for (const Case c : {Case{"desktop", false}, Case{"android", false}, Case{"android", true}}) {
        SCOPED_TRACE(std::string(c.platform) + (c.muted ? " muted" : ""));
        testsupport::TempDir dir;
        if (c.muted) {
            std::filesystem::create_directories(dir.file("data"));
            engine::PreferenceStore store(dir.file("data/prefs.db"));
            store.SetInt("vibro_mute", 1);
            ASSERT_TRUE(store.Save());
        }
        GameRun r =
            RunGame(dir, "wait 75\nDUMP\nquit\n", {"--seed", "7", "--autoplay", "--platform", c.platform});
        ASSERT_EQ(r.dumps.size(), 1u);
        const auto& d = r.dumps[0];
        const auto& round = d["round"];
        const int floors = round["floors"];
        EXPECT_GT(floors, 0);
        EXPECT_EQ(round["finished"], true);
        EXPECT_EQ(round["smashed"], floors);
        const int stars = round["stars"];
        EXPECT_GT(stars, 0);
        // A fresh wallet took the round's stars.
        const int coins = testsupport::ShippedInitialCoins() + stars;
        EXPECT_EQ(d["coins"], coins);
        EXPECT_EQ(d["prefs"]["TALU_COINS"], coins);
        EXPECT_EQ(d["pages"]["GameWin"], true);
        EXPECT_EQ(Count(r.log, " L Coin Added " + std::to_string(stars) + "\n"), 1u);
        // The round's line on stdout, with its length from the first press and how often fire
        // mode began; and nothing wrong with the round.
        const std::regex line("round 1: level 1 completed \xE2\x80\x94 " + std::to_string(floors) +
                              " floors, score " + round["score"].dump() + ", stars " + std::to_string(stars) +
                              ", coins " + std::to_string(coins) + ", [0-9]+\\.[0-9] s, fire [0-9]+\n");
        EXPECT_TRUE(std::regex_search(r.process.out, line)) << r.process.out;
        EXPECT_EQ(Count(r.process.out, "\n"), 1u) << r.process.out;

        // The bridge's record: 5 ms at bounces, 10 ms for each smashed part; none when muted or off
        // Android.
        const size_t bounces = Count(r.log, "android: vibrator.vibrate(5)\n");
        const size_t smashes = Count(r.log, "android: vibrator.vibrate(10)\n");
        if (std::string(c.platform) == "android" && !c.muted) {
            EXPECT_GE(bounces, 3u);
            EXPECT_EQ(smashes, static_cast<size_t>(floors));
        } else {
            EXPECT_EQ(bounces, 0u);
            EXPECT_EQ(smashes, 0u);
            EXPECT_EQ(Count(r.log, "vibrator.vibrate("), 0u);
        }
        EXPECT_EQ(Count(r.log, " E "), 0u) << r.log.substr(0, 1500);
    }
}

}  // namespace
