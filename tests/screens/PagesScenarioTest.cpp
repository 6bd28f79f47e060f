// The pages in the shipped game, driven from the outside: the page probe (the game plus a player that
// smashes its way down, a wait for a state, and a console line) runs headless with a script, and the
// tests read its dumps and its log. A whole loop from a fresh store (menu, play, level complete,
// next, crash, game over, restart, home, the next launch); Android without and with a network; the
// debug console's 35 lines and the shop gate's timing.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/AdsConfig.h"
#include "tests/support/PinnedLayouts.h"
#include "tests/support/Process.h"
#include "tests/support/ShippedScene.h"
#include "tests/support/TempDir.h"

namespace {

// Dumps keep their keys in the game's order.
using json = nlohmann::ordered_json;

class Probe {
public:
    // Runs the probe headless on this test's data directory with `script`; dumps named in the
    // script as "dump NAME" land beside it.
    testsupport::ProcessResult Run(const std::string& script, std::vector<std::string> flags = {},
                                   const std::vector<std::string>& env = {}) {
        std::string text;
        std::istringstream lines(script);
        for (std::string line; std::getline(lines, line);)
            text +=
                (line.rfind("dump ", 0) == 0 ? "dump " + dir.file(line.substr(5) + ".json") : line) + "\n";
        testsupport::WriteText(dir.file("script.txt"), text);
        std::vector<std::string> args{"--headless",
                                      "--seed",
                                      "11",
                                      "--data-dir",
                                      dir.file("data"),
                                      "--script",
                                      dir.file("script.txt"),
                                      "--log",
                                      dir.file("log.txt"),
                                      "--ads-config",
                                      testsupport::UnfilledAdsUrl()};
        args.insert(args.end(), flags.begin(), flags.end());
        return testsupport::RunProcess(SC_PAGES_PROBE, args, dir.path().string(), env);
    }

    json Dump(const std::string& name) const {
        return json::parse(testsupport::ReadText(dir.file(name + ".json")), nullptr, false);
    }

    // The game time of the first log record from `after` on whose text begins with `text`; -1 if none.
    double LogTime(const std::string& text, double after = 0) const {
        std::istringstream lines(testsupport::ReadText(dir.file("log.txt")));
        for (std::string line; std::getline(lines, line);) {
            const size_t space = line.find(' ');
            if (space == std::string::npos || line.size() < space + 3) continue;
            const double t = std::stod(line.substr(0, space));
            if (t >= after - 1e-9 && line.compare(space + 3, text.size(), text) == 0) return t;
        }
        return -1;
    }
    size_t LogCount(const std::string& text) const {
        const std::string log = testsupport::ReadText(dir.file("log.txt"));
        size_t n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
        return n;
    }

    testsupport::TempDir dir;
};

// The pages that are up, in the dump's order. The first launch's hold hint belongs to the in-game
// display and may be up beside it whenever play has started: it is left out here.
std::vector<std::string> Up(const json& d) {
    std::vector<std::string> up;
    for (const auto& [name, on] : d["pages"].items())
        if (on.get<bool>() && name != "HoldHint") up.push_back(name);
    return up;
}
using Pages = std::vector<std::string>;

int Lines(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n' ? 1 : 0;
    return n;
}

TEST(PagesScenario, AFirstLaunchTeachesTheHoldUntilTheFirstPressAndALaterLaunchDoesNot) {
    Probe p;
    auto r = p.Run(R"(until pages.MainMenu true 10
dump menu
click PlayButton
wait 0.7
dump hint
tap
wait 0.05
dump tapped
quit
)");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Not over the menu: once play has started, and until the first press reaches the round.
    EXPECT_FALSE(p.Dump("menu")["pages"]["HoldHint"].get<bool>());
    const json hint = p.Dump("hint");
    EXPECT_TRUE(hint["pages"]["HoldHint"].get<bool>());
    EXPECT_EQ(hint["labels"]["hint"], "Hold to smash!");
    EXPECT_EQ(hint["prefs"]["hold_hint"], 1);
    EXPECT_FALSE(p.Dump("tapped")["pages"]["HoldHint"].get<bool>());

    r = p.Run("until pages.MainMenu true 10\nclick PlayButton\nwait 0.7\ndump later\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(p.Dump("later")["pages"]["HoldHint"].get<bool>());
}

TEST(PagesScenario, TheFirstCrashOfAFirstLaunchEarnsOneTipToLetGoAndNothingAfterItDoes) {
    // On the pinned towers, whose walls begin at the sixth floor: holding on crashes.
    Probe p;
    const std::vector<std::string> pinned{testsupport::PinnedResources(p.dir)};
    // Crash, restart, play: the tip. A press takes it away; a second crash brings nothing.
    const std::string crashAndPlayAgain = R"(smash crash
until pages.GameOver true 60
smash off
click RestartButton
until pages.MainMenu true 5
click PlayButton
wait 0.7
)";
    auto r = p.Run("until pages.MainMenu true 10\nclick PlayButton\nwait 0.7\n" + crashAndPlayAgain +
                       "dump tip\ntap\nwait 0.05\ndump tapped\n" + crashAndPlayAgain + "dump again\nquit\n",
                   {}, pinned);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json tip = p.Dump("tip");
    EXPECT_TRUE(tip["pages"]["HoldHint"].get<bool>());
    EXPECT_EQ(tip["labels"]["hint"], "Let go before\nthe dark parts!");
    EXPECT_EQ(tip["prefs"]["hold_hint"], 2);
    EXPECT_FALSE(p.Dump("tapped")["pages"]["HoldHint"].get<bool>());
    const json again = p.Dump("again");
    EXPECT_FALSE(again["pages"]["HoldHint"].get<bool>());
    EXPECT_EQ(again["prefs"]["hold_hint"], 2);

    // A launch whose first crash is not the first launch's own learns nothing more either: the
    // hold was taught on a launch that never crashed.
    Probe q;
    r = q.Run("until pages.MainMenu true 10\nclick PlayButton\nwait 0.7\ntap\nquit\n", {}, pinned);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    r = q.Run("until pages.MainMenu true 10\nclick PlayButton\nwait 0.7\n" + crashAndPlayAgain +
                  "dump later\nquit\n",
              {}, pinned);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json later = q.Dump("later");
    EXPECT_FALSE(later["pages"]["HoldHint"].get<bool>());
    EXPECT_EQ(later["prefs"]["hold_hint"], 1);
}

TEST(PagesScenario, AWholeLoopFromAFreshStoreMenuWinNextCrashRestartHomeAndTheNextLaunch) {
    Probe p;
    auto r = p.Run(R"(until pages.MainMenu true 10
dump start
click PlayButton
wait 0.45
dump bouncing
wait 0.1
dump playing
smash finish
until round.finished true 90
dump finish
smash off
wait 0.5
click NextButton
wait 0.45
dump nextBouncing
wait 0.1
dump next
click PlayButton
wait 0.6
smash finish
until round.stars >=1 60
smash crash
until ball.dead true 60
dump crash
smash off
until pages.GameOver true 3
dump over
wait 0.2
dump counting
wait 0.25
dump counted
click RestartButton
wait 0.6
dump restart
click PlayButton
wait 0.6
smash finish
until round.stars >=1 60
smash crash
until pages.GameOver true 60
smash off
wait 0.5
dump beforeHome
click HomeButton
wait 0.6
dump home
quit
)",
                   {"--debug-console"});
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // The menu over the freshly built tower of level 1; the first launch says so.
    const json start = p.Dump("start");
    EXPECT_EQ(Up(start), (Pages{"MainMenu", "GameUi"}));
    EXPECT_EQ(start["console"].get<std::string>().rfind("FIRST launch: True\n", 0), 0u) << start["console"];
    EXPECT_EQ(start["labels"]["level"], "1");
    EXPECT_EQ(start["labels"]["next"], "2");

    // Play goes when the bounce is over (half a second), not before.
    EXPECT_EQ(Up(p.Dump("bouncing")), (Pages{"MainMenu", "GameUi"}));
    const json playing = p.Dump("playing");
    EXPECT_EQ(Up(playing), (Pages{"GameUi"}));
    // A first launch teaches the hold as play starts, and remembers that it did.
    EXPECT_TRUE(playing["pages"]["HoldHint"].get<bool>());
    EXPECT_EQ(playing["prefs"]["hold_hint"], 1);

    // The finish: the level-complete page names level 1 on two lines and shows the round's stars.
    const json finish = p.Dump("finish");
    EXPECT_EQ(Up(finish), (Pages{"GameUi", "GameWin"}));
    EXPECT_EQ(finish["labels"]["caption"], "Level 1\nCOMPLETED!");
    const int won = finish["round"]["score"].get<int>(), stars = finish["round"]["stars"].get<int>();
    EXPECT_EQ(finish["round"]["smashed"], finish["round"]["floors"]);
    EXPECT_EQ(finish["labels"]["score"], std::to_string(won));
    EXPECT_EQ(finish["labels"]["gain"], "+" + std::to_string(stars));
    EXPECT_EQ(finish["labels"]["stars"], std::to_string(stars));
    EXPECT_EQ(finish["coins"], testsupport::ShippedInitialCoins() + stars);
    // The win is kept at once, with its coins: level 2 is stored while the card still names level 1.
    EXPECT_EQ(finish["prefs"]["curr_level"], 2);
    EXPECT_EQ(finish["prefs"]["TALU_COINS"], testsupport::ShippedInitialCoins() + stars);
    EXPECT_EQ(finish["round"]["level"], 1);
    EXPECT_EQ(finish["labels"]["level"], "1");
    EXPECT_EQ(finish["labels"]["next"], "2");

    // Next acts after its bounce: level 2's tower (no second step up), the score kept, the menu
    // with 2 and 3.
    const json nextBouncing = p.Dump("nextBouncing");
    EXPECT_EQ(Up(nextBouncing), (Pages{"GameUi", "GameWin"}));
    EXPECT_EQ(nextBouncing["round"]["level"], 1);
    const json next = p.Dump("next");
    EXPECT_EQ(Up(next), (Pages{"MainMenu", "GameUi"}));
    EXPECT_EQ(next["prefs"]["curr_level"], 2);
    EXPECT_EQ(next["round"]["level"], 2);
    EXPECT_EQ(next["round"]["smashed"], 0);
    EXPECT_NE(next["round"]["floors"], finish["round"]["floors"]);  // level 2's tower
    EXPECT_EQ(next["round"]["score"], won);
    EXPECT_EQ(next["labels"]["level"], "2");
    EXPECT_EQ(next["labels"]["next"], "3");
    EXPECT_EQ(next["labels"]["score"], std::to_string(won));
    EXPECT_EQ(next["labels"]["progress"], 0.0);
    EXPECT_EQ(next["labels"]["stars"], "0");
    // The tower was built again (its builder logs the build) when Next acted.
    const double built = p.LogTime("LevelComplete", nextBouncing["time"].get<double>());
    EXPECT_GT(built, 0);
    EXPECT_LE(built, next["time"].get<double>());

    // The crash: the overlay at once, the game-over page 1.5 s later.
    const json crash = p.Dump("crash"), over = p.Dump("over");
    EXPECT_EQ(Up(crash), (Pages{"GameUi", "LoadingOverlay"}));
    const int score = crash["round"]["score"].get<int>();
    EXPECT_GT(score, won);  // the run went on from the score the win carried over
    const double opened = over["time"].get<double>() - crash["time"].get<double>();
    EXPECT_GE(opened, 1.5 - 1e-6);
    EXPECT_LE(opened, 1.5 + 2.0 / 60);
    EXPECT_EQ(Up(over), (Pages{"GameUi", "GameOver"}));
    // The best score shown is the one before this run; the store already has the new one.
    EXPECT_EQ(over["labels"]["best"], std::to_string(won));
    EXPECT_EQ(over["prefs"]["best_scores"], score);
    EXPECT_EQ(over["round"]["score"], 0);
    // The count-up: under way at 0.2 s, at the run's score by 0.4 s.
    const int counting = std::stoi(p.Dump("counting")["labels"]["total"].get<std::string>());
    EXPECT_GT(counting, 0);
    EXPECT_LT(counting, score);
    EXPECT_EQ(p.Dump("counted")["labels"]["total"], std::to_string(score));
    EXPECT_NE(over["labels"]["stars"], "0");

    // Restart and Home: the menu, the display at zero, the star label "0", the level kept.
    const json beforeHome = p.Dump("beforeHome");
    EXPECT_EQ(Up(beforeHome), (Pages{"GameUi", "GameOver"}));
    EXPECT_NE(beforeHome["labels"]["score"], "0");
    EXPECT_NE(beforeHome["labels"]["stars"], "0");
    for (const char* name : {"restart", "home"}) {
        const json d = p.Dump(name);
        EXPECT_EQ(Up(d), (Pages{"MainMenu", "GameUi"})) << name;
        EXPECT_EQ(d["labels"]["score"], "0") << name;
        EXPECT_EQ(d["labels"]["progress"], 0.0) << name;
        EXPECT_EQ(d["labels"]["stars"], "0") << name;
        EXPECT_EQ(d["labels"]["level"], "2") << name;
        EXPECT_EQ(d["round"]["stars"], 0) << name;
        EXPECT_EQ(d["round"]["smashed"], 0) << name;
        EXPECT_EQ(d["prefs"]["curr_level"], 2) << name;
    }

    // The next launch on the same store is no longer the first, and opens on level 2.
    r = p.Run("until pages.MainMenu true 10\ndump again\nquit\n", {"--debug-console"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json again = p.Dump("again");
    EXPECT_EQ(again["console"].get<std::string>().rfind("FIRST launch: False\n", 0), 0u) << again["console"];
    EXPECT_EQ(again["labels"]["level"], "2");
    EXPECT_EQ(again["labels"]["score"], "0");
}

TEST(PagesScenario, OnAndroidWithoutANetworkPlayNeverStartsAndWithOneTheFirstPlayWaitsBehindTheOverlay) {
    Probe p;
    auto r = p.Run(R"(until pages.MainMenu true 10
click PlayButton
wait 1.5
click PlayButton
wait 1.5
click PlayButton
wait 1.5
dump offline
network on
click PlayButton
wait 0.55
dump gate
wait 1.2
dump played
quit
)",
                   {"--platform", "android", "--network", "off"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json offline = p.Dump("offline");
    EXPECT_EQ(Up(offline), (Pages{"MainMenu", "GameUi"}));
    EXPECT_EQ(p.LogCount("No Internet Connection"), 3u);
    EXPECT_EQ(p.LogCount("Toast.makeText(activity, \"Check Your Internet Connection\", 0)"), 3u);
    EXPECT_EQ(p.LogCount("Toast \"Check Your Internet Connection\".show()"), 3u);
    EXPECT_EQ(p.LogCount("activity.runOnUiThread(task)"), 3u);

    // The first play with a network: the overlay over the menu, then the interstitial, then play.
    EXPECT_EQ(Up(p.Dump("gate")), (Pages{"MainMenu", "GameUi", "LoadingOverlay"}));
    EXPECT_EQ(Up(p.Dump("played")), (Pages{"GameUi"}));
    EXPECT_EQ(p.LogCount(testsupport::kInterstitialRequested), 1u);
}

TEST(PagesScenario, TheConsoleHoldsThirtyFiveLinesAndTheShopGateEndsAboutTwoSecondsAfterThePress) {
    Probe p;
    std::string script = "until pages.MainMenu true 10\nwait 1\ndump line0\n";
    for (int i = 1; i <= 40; ++i)
        script += "say line " + std::to_string(i) + "\ndump line" + std::to_string(i) + "\n";
    script += "click ShopButton\ndump pressed\nwait 0.55\ndump gate\nwait 2\ndump after\nquit\n";
    auto r = p.Run(script, {"--debug-console"});
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // The start-up's own lines, then ours: the 36th line of all empties the console and starts it.
    const int first = Lines(p.Dump("line0")["console"].get<std::string>());
    ASSERT_GE(first, 3);
    ASSERT_LT(first, 35);
    for (int i = 1; i <= 40; ++i) {
        const std::string console = p.Dump("line" + std::to_string(i))["console"].get<std::string>();
        EXPECT_EQ(Lines(console), (first + i - 1) % 35 + 1) << i;
        if (first + i == 36) {
            EXPECT_EQ(console, "line " + std::to_string(i) + "\n");
        }
        EXPECT_LE(Lines(console), 35);
    }

    // The shop gate: the overlay after the bounce, then the interstitial and the gated step 2.02 s
    // after the press (each of its four timed steps ends on the first frame at or after it is due).
    const double pressed = p.Dump("pressed")["time"].get<double>();
    EXPECT_EQ(Up(p.Dump("gate")), (Pages{"MainMenu", "GameUi", "LoadingOverlay"}));
    const double ad = p.LogTime("Tobrin Show Interstitial", pressed), done = p.LogTime("Ball Skin :", ad);
    ASSERT_GT(ad, 0);
    ASSERT_GT(done, 0);
    EXPECT_GE(ad - pressed, 2.0 - 1e-3);
    EXPECT_GE(done - pressed, 2.02 - 1e-3);
    EXPECT_LE(done - pressed, 2.02 + 4.0 / 60 + 1e-3);
    EXPECT_EQ(p.LogTime(testsupport::kInterstitialRequested, pressed), ad);
    EXPECT_FALSE(p.Dump("after")["pages"]["LoadingOverlay"].get<bool>());
}

}  // namespace
