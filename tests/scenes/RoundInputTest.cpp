// When a finger reaches the round: through the menu, where a touch starts the round for real, and
// never through a cover (the loading overlay, a full-screen advert, a page over the round). The real
// binary from fresh data directories on the pinned level 1: headless for each way a script puts a
// finger down (press, hold, finger), and in a window under a virtual X server with the Space key and
// the mouse pressed for real through xdotool (skipped where xvfb-run or xdotool is missing).

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/AdsConfig.h"
#include "tests/support/GameRun.h"
#include "tests/support/PinnedLayouts.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"
#include "tests/support/Xvfb.h"

namespace {

using nlohmann::json;
using testsupport::TempDir;

// The game times of the log lines in which the ball's motion takes a press or a release: the
// finger reached the round.
std::vector<double> ReachedTheRound(const std::string& log) {
    std::vector<double> out;
    const std::regex line(R"(^([0-9.]+) L isMOve L: (True|False)$)", std::regex::multiline);
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
        out.push_back(std::stod((*it)[1]));
    return out;
}

// How many of `times` lie in from .. until.
size_t Between(const std::vector<double>& times, double from, double until = 1e18) {
    size_t n = 0;
    for (double at : times) n += at >= from - 1e-9 && at < until - 1e-9 ? 1 : 0;
    return n;
}

// A moment a finger goes down in: what brings it, and what is up then.
struct Moment {
    const char* name;
    std::vector<std::string> flags;  // beyond the seed and the scene
    std::string setup;               // the script up to the finger
    double down;                     // how long the finger stays down
    std::string page;                // the page or overlay up when it goes down, or
    std::string advert;              // the full-screen advert on the screen then
    // After the lift: the commands that leave nothing over the round (empty when nothing is left by
    // then), so that a new finger reaches it; none for the result pages, which stay until a button.
    std::optional<std::string> clear;
    // On the pinned layouts (else the game's own, which its player clears quickly).
    bool pinned = true;
    // Nothing covers the round: the finger plays it.
    bool reaches = false;
};

const std::string kNoAdverts = testsupport::UnfilledAdsUrl();

const std::vector<Moment> kMoments = {
    // The menu is no cover: the round starts for real and smashes the floors under the ball.
    {"menu", {"--ads-config", kNoAdverts}, "wait 0.5", 0.32, "MainMenu", "", std::nullopt, true, true},
    // Nor is the first launch's hold hint, part of the in-game display, once Play has started.
    {"hold_hint",
     {"--ads-config", kNoAdverts},
     "wait 0.5\nclick PlayButton\nwait 0.7",
     0.32,
     "HoldHint",
     "",
     std::nullopt,
     true,
     true},
    // Android's Play waits behind the loading overlay for a second; the finger outlasts it.
    {"loading_overlay",
     {"--platform", "android", "--network", "on", "--ads-config", kNoAdverts},
     "wait 0.5\nclick PlayButton\nwait 0.7",
     1.2,
     "LoadingOverlay",
     "",
     ""},
    // The first launch's app-open advert, from 1 s to 4 s.
    {"app_open", {}, "wait 1.5", 3, "", "app_open", ""},
    // The interstitial after Android's Play: the round is in play under it.
    {"interstitial",
     {"--platform", "android", "--network", "on"},
     "wait 4.5\nclick PlayButton\nwait 1.7",
     3.5,
     "",
     "interstitial",
     ""},
    // The menu's rewarded advert, five seconds long.
    {"rewarded", {}, "wait 4.5\nclick WatchAdButton\nwait 0.8", 5, "", "rewarded", ""},
    {"game_over",
     {"--ads-config", kNoAdverts},
     "wait 0.5\nclick PlayButton\nwait 0.6\npress\nwait 1\nrelease\nwait 2",
     0.5,
     "GameOver",
     "",
     std::nullopt},
    // The game's own player wins level 1 and waits on the level-complete page.
    {"win", {"--autoplay", "--ads-config", kNoAdverts}, "wait 6", 0.5, "GameWin", "", std::nullopt, false},
    {"quit_dialog",
     {"--ads-config", kNoAdverts},
     "wait 0.5\nback\nwait 0.2",
     0.5,
     "BackPage",
     "",
     "click CloseButton\nwait 0.2"},
};

// How a script puts a finger down and lifts it, `down` seconds apart.
struct Finger {
    const char* name;
    std::string (*script)(double down);
};
const std::vector<Finger> kFingers = {
    {"press", [](double d) { return "press\nwait " + std::to_string(d) + "\nrelease"; }},
    {"hold", [](double d) { return "hold " + std::to_string(d); }},
    {"finger", [](double d) { return "finger down\nwait " + std::to_string(d) + "\nfinger up"; }},
};

void PrintTo(const Moment& m, std::ostream* os) {
    *os << m.name;
}
void PrintTo(const Finger& f, std::ostream* os) {
    *os << f.name;
}

class HeadlessFinger : public ::testing::TestWithParam<std::tuple<Moment, Finger>> {};

TEST_P(HeadlessFinger, ReachesTheRoundOnlyWhereNothingCoversIt) {
    const auto& [m, finger] = GetParam();
    TempDir dir;
    std::string script = m.setup + "\nDUMP\n" + finger.script(m.down) + "\nwait 0.3\nDUMP\n";
    if (m.clear) script += *m.clear + "\npress\nwait 0.2\nrelease\nwait 0.3\nDUMP\n";
    std::vector<std::string> flags{"--scene", "Play", "--seed", "1"};
    flags.insert(flags.end(), m.flags.begin(), m.flags.end());
    std::vector<std::string> env;
    if (m.pinned) env.push_back(testsupport::PinnedResources(dir));
    const testsupport::GameRun r = testsupport::RunGame(dir, script + "quit\n", flags, env);
    ASSERT_EQ(r.dumps.size(), m.clear ? 3u : 2u);
    const json &before = r.dumps[0], &after = r.dumps[1];
    if (!m.page.empty()) {
        ASSERT_EQ(before["pages"][m.page], true) << before["pages"];
    }
    if (!m.advert.empty()) {
        ASSERT_EQ(before["ads"]["fullScreen"]["kind"], m.advert) << before["ads"];
    }
    const std::vector<double> reached = ReachedTheRound(r.log);
    const double down = before["time"].get<double>(), lifted = after["time"].get<double>();

    // No round ever ends won with nothing smashed.
    for (const json& d : r.dumps)
        EXPECT_FALSE(d["round"]["finished"].get<bool>() && d["round"]["smashed"] == 0) << d["round"];
    if (m.reaches) {
        // Played for real: the menu goes and the floors under the ball are smashed, not fallen
        // through (the press is too short to reach the finish).
        EXPECT_EQ(Between(reached, down, lifted), 2u);
        EXPECT_EQ(after["pages"]["MainMenu"], false);
        EXPECT_GT(after["round"]["smashed"], 0);
        EXPECT_EQ(after["round"]["finished"], false);
        return;
    }
    // Under the cover the finger does nothing, not even once the cover has gone, until it is lifted.
    EXPECT_EQ(Between(reached, down, lifted), 0u) << r.log.substr(r.log.find(" isMOve "), 400);
    EXPECT_EQ(after["round"]["smashed"], before["round"]["smashed"]);
    EXPECT_EQ(after["ball"]["driven"], false);
    if (m.clear) {
        // Lifted, and nothing over the round any more: the next finger reaches it.
        ASSERT_TRUE(after["ads"]["fullScreen"].is_null()) << after["ads"];
        EXPECT_EQ(Between(reached, lifted), 2u);
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, HeadlessFinger,
                         ::testing::Combine(::testing::ValuesIn(kMoments), ::testing::ValuesIn(kFingers)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// ------------------------------------------------------------------ in a window

// A moment in a window, then one real press there: the Space key, or the mouse's button at a point
// of the window (540x960, half the canvas).
struct WindowPress {
    const char* name;
    std::vector<std::string> flags;
    std::string setup;  // the script up to the press; then it waits for it
    bool space;         // else the mouse
    int x, y;           // where the pointer stands (the key's window is the one under it)
    bool reaches;
};

const std::vector<WindowPress> kWindowPresses = {
    // The middle of the screen, over the tower, clear of the menu's title and buttons.
    {"menu_space", {"--ads-config", kNoAdverts}, "wait 0.5", true, 270, 480, true},
    {"menu_mouse", {"--ads-config", kNoAdverts}, "wait 0.5", false, 270, 480, true},
    // The app-open advert made to stay up a minute, so the press surely comes under it.
    {"app_open_space", {}, "wait 1.5", true, 270, 480, false},
    {"app_open_mouse", {}, "wait 1.5", false, 270, 600, false},
    {"quit_dialog_space", {"--ads-config", kNoAdverts}, "wait 0.5\nback\nwait 0.2", true, 270, 480, false},
    {"game_over_space",
     {"--ads-config", kNoAdverts},
     "wait 0.5\nclick PlayButton\nwait 0.6\npress\nwait 1\nrelease\nwait 2.5",
     true,
     270,
     480,
     false},
};

void PrintTo(const WindowPress& p, std::ostream* os) {
    *os << p.name;
}

class WindowedFinger : public ::testing::TestWithParam<WindowPress> {};

TEST_P(WindowedFinger, ReachesTheRoundOnlyWhereNothingCoversIt) {
    const WindowPress& p = GetParam();
    const std::string xvfb = testsupport::FindXvfbRun();
    if (xvfb.empty() || !std::filesystem::exists("/usr/bin/xdotool")) {
        std::cout << "xvfb-run or xdotool is not installed: no press in a window\n";
        return;
    }
    TempDir dir;
    const std::string env = testsupport::PinnedResources(dir);
    {
        // The app-open advert of the first launch stays up for a minute.
        const std::string file = dir.file("resources/ad_networks.json");
        json networks = json::parse(testsupport::ReadText(file));
        networks["admob"]["app_open"]["close_after"] = 60;
        testsupport::WriteText(file, networks.dump(2));
    }
    // The game waits in the moment (its "ready" dump says it is there) while the driver presses for
    // real, lets go, and ends the run as the desktop's close does (SDL reads SIGTERM so).
    testsupport::WriteText(dir.file("script.txt"),
                           p.setup + "\ndump " + dir.file("ready.json") + "\nwait 600\nquit\n");
    const std::string down = p.space ? "xdotool keydown space" : "xdotool mousedown 1";
    const std::string up = p.space ? "xdotool keyup space" : "xdotool mouseup 1";
    testsupport::WriteText(
        dir.file("drive.sh"),
        "\"$@\" &\ngame=$!\ni=0\n"
        "while [ ! -s ready.json ]; do i=$((i + 1)); [ $i -gt 1200 ] && { kill $game; exit 7; }; sleep 0.05; "
        "done\n"
        "window=$(xdotool search --sync --onlyvisible --name 'Spindle Crash 3D' | head -1)\n"
        "xdotool mousemove --window \"$window\" " +
            std::to_string(p.x) + " " + std::to_string(p.y) + "\nsleep 0.2\n" + down + "\nsleep 0.6\n" + up +
            "\nsleep 0.5\nkill -TERM $game\nwait $game\n");
    std::vector<std::string> args{"/bin/sh",
                                  dir.file("drive.sh"),
                                  SC_GAME_BINARY,
                                  "--data-dir",
                                  dir.file("data"),
                                  "--seed",
                                  "1",
                                  "--scene",
                                  "Play",
                                  "--log",
                                  dir.file("log.txt"),
                                  "--script",
                                  dir.file("script.txt")};
    args.insert(args.end(), p.flags.begin(), p.flags.end());
    const testsupport::ProcessResult run = testsupport::RunUnderXvfb(
        xvfb, "1280x1024x24", args[0], {args.begin() + 1, args.end()}, dir.path().string(), {env});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string log = testsupport::ReadText(dir.file("log.txt"));
    const double ready = json::parse(testsupport::ReadText(dir.file("ready.json")))["time"].get<double>();
    const std::vector<double> reached = ReachedTheRound(log);
    if (!p.reaches) {
        EXPECT_EQ(Between(reached, ready), 0u) << log.substr(log.find(" isMOve "), 400);
        return;
    }
    // The press and the lift reached the round, which smashed floors on the way down.
    EXPECT_EQ(Between(reached, ready), 2u) << log;
    EXPECT_TRUE(std::regex_search(log, std::regex(R"(\n[0-9.]+ L [1-9][0-9]*--40\n)"))) << log;
}

INSTANTIATE_TEST_SUITE_P(Presses, WindowedFinger, ::testing::ValuesIn(kWindowPresses),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
