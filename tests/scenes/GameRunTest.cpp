// The real game binary, headless, from a fresh data directory: the loading scene hands over to
// "Play", whose first round is level 1; runs with one seed repeat byte for byte.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <regex>

#include "tests/support/GameRun.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

using testsupport::GameRun;
using testsupport::ReadText;
using testsupport::RunProcess;
using testsupport::WriteText;

namespace {

// Every run here starts at the same device time and up-time, so that its log repeats exactly.
GameRun RunAtFixedClock(const testsupport::TempDir& dir, const std::string& script,
                        std::vector<std::string> extra = {}) {
    extra.insert(extra.end(), {"--device-time", "2027-03-01T10:00:00", "--uptime", "500"});
    return testsupport::RunGame(dir, script, extra);
}

// The floors of level 1's tower: the first layout of the scene data.
int FirstLayoutFloors() {
    const auto scene =
        nlohmann::json::parse(ReadText(std::string(SC_SOURCE_DIR) + "/resources/play_scene.json"));
    return scene["roadSetting"][0]["len"].get<int>();
}

TEST(GameRun, AFreshPlaySceneStartsLevelOneOnItsFirstLayout) {
    testsupport::TempDir dir;
    GameRun r = RunAtFixedClock(dir, "wait 1\nDUMP\nquit\n", {"--scene", "Play", "--seed", "5"});
    ASSERT_EQ(r.dumps.size(), 1u);
    const nlohmann::json& d = r.dumps[0];
    EXPECT_EQ(d["scene"], "Play");
    ASSERT_TRUE(d.contains("round")) << d.dump(2);
    const nlohmann::json& round = d["round"];
    EXPECT_EQ(round["level"], 1);
    EXPECT_EQ(round["floors"], FirstLayoutFloors());
    EXPECT_EQ(round["smashed"], 0);
    EXPECT_EQ(round["score"], 0);
    EXPECT_EQ(round["stars"], 0);
    EXPECT_EQ(round["finished"], false);
    EXPECT_EQ(round["continued"], false);
    const nlohmann::json& prefs = d["prefs"];
    EXPECT_TRUE(!prefs.contains("curr_level") || prefs["curr_level"] == 1);
    EXPECT_EQ(prefs["first_start_day"], "Monday, March 1, 2027");
    EXPECT_EQ(d["days"], 0);
    EXPECT_TRUE(d.contains("coins"));
    EXPECT_NE(r.log.find(" L GetShapes [Figure_New_"), std::string::npos);
    EXPECT_NE(r.log.find(" L LevelComplete\n"), std::string::npos);
    EXPECT_EQ(r.log.find(" E "), std::string::npos) << r.log.substr(0, 2000);
}

TEST(GameRun, TheDebugConsoleShowsTheGamesOwnLineBreaksAsLineBreaks) {
    testsupport::TempDir dir;
    RunAtFixedClock(dir, "wait 1\nquit\n", {"--scene", "Play"});
    // The next launch, at the same up-time, finds the device restarted: the trusted clock's line
    // has a line break of its own inside.
    GameRun r = RunAtFixedClock(dir, "wait 1\nDUMP\nquit\n", {"--scene", "Play", "--debug-console"});
    ASSERT_EQ(r.dumps.size(), 1u);
    const std::string console = r.dumps[0]["console"];
    EXPECT_NE(console.find("\nAnti CHEAT: \nREBOOT DEVICE!\n"), std::string::npos) << console;
    EXPECT_EQ(console.find('\\'), std::string::npos) << console;
}

TEST(GameRun, TheLoadingSceneMovesToPlayAfterFourSeconds) {
    testsupport::TempDir dir;
    GameRun r = RunAtFixedClock(dir, "DUMP\nwait 3.9\nDUMP\nwait 0.2\nDUMP\nquit\n");
    ASSERT_EQ(r.dumps.size(), 3u);
    EXPECT_EQ(r.dumps[0]["scene"], "Loading");
    EXPECT_FALSE(r.dumps[0].contains("round"));
    EXPECT_EQ(r.dumps[1]["scene"], "Loading");
    EXPECT_EQ(r.dumps[2]["scene"], "Play");
    EXPECT_EQ(r.dumps[2]["round"]["floors"], FirstLayoutFloors());
    // The log's first round line comes just after the 4 s hold.
    const size_t at = r.log.find(" L LevelComplete");
    ASSERT_NE(at, std::string::npos);
    const double when = std::stod(r.log.substr(r.log.rfind('\n', at) + 1));
    EXPECT_GE(when, 4.0);
    EXPECT_LT(when, 4.1);
}

TEST(GameRun, OneSeedGivesTheSameLogAndDumps) {
    testsupport::TempDir a, b, c;
    const std::string script = "wait 2\nDUMP\nquit\n";
    GameRun first = RunAtFixedClock(a, script, {"--scene", "Play", "--seed", "17"});
    GameRun second = RunAtFixedClock(b, script, {"--scene", "Play", "--seed", "17"});
    GameRun other = RunAtFixedClock(c, script, {"--scene", "Play", "--seed", "18"});
    EXPECT_EQ(first.log, second.log);
    EXPECT_EQ(ReadText(a.file("dump0.json")), ReadText(b.file("dump0.json")));
    // Another seed builds other walls (the plain lines of the build show them).
    EXPECT_NE(first.log, other.log);
}

// The number after `label` in the --stats report, or -1.
double Stat(const std::string& out, const std::string& label) {
    std::smatch m;
    if (!std::regex_search(out, m, std::regex("stats: [^\n]*?" + label + " ([0-9.]+)"))) return -1;
    return std::stod(m[1]);
}

TEST(GameRun, StatsPrintTheRunsFramesTimesDrawingPhysicsAndMemoryAtItsEnd) {
    testsupport::TempDir dir;
    GameRun r = RunAtFixedClock(dir, "frames 120\nquit\n", {"--scene", "Play", "--seed", "5", "--stats"});
    const std::string& out = r.process.out;
    EXPECT_EQ(Stat(out, "frames"), 120);
    EXPECT_NEAR(Stat(out, "game time"), 2.0, 0.02);  // 120 frames of 1/60 s
    for (const char* figure : {"mean", "p50", "p95", "p99"}) EXPECT_GE(Stat(out, figure), 0) << figure;
    EXPECT_LE(Stat(out, "p50"), Stat(out, "p99"));
    // The headless renderer counts what a window would draw (a menu over a tower of level 1: the
    // backdrop, the floors' two sub-meshes, the pipe, the ball, the stars, the interface's atlas).
    EXPECT_GT(Stat(out, "per frame"), 5);
    EXPECT_LT(Stat(out, "per frame"), 60);
    EXPECT_GT(Stat(out, "physics step mean"), 0);
    EXPECT_NEAR(Stat(out, "over"), 100, 2);  // steps: 2 s at 50 a second
    EXPECT_GT(Stat(out, "peak memory"), 5);
    // A run that starts in "Play" plays it from its first frame.
    EXPECT_NEAR(Stat(out, "scene \"Play\" from its first frame: game time"), 2.0, 0.02);
    // From the loading scene, the play's figures begin with the first frame after the one that
    // built "Play": less game time than the whole run, the loading scene's own time left out.
    GameRun loading = RunAtFixedClock(dir, "wait 7\nquit\n", {"--seed", "5", "--stats"});
    const double whole = Stat(loading.process.out, "game time");
    const double play = Stat(loading.process.out, "scene \"Play\" from its first frame: game time");
    EXPECT_NEAR(whole, 7.0, 0.02);
    EXPECT_GT(play, 0.5);
    EXPECT_LT(play, whole - 0.5);
    EXPECT_GT(Stat(loading.process.out, "begun at"), 0);
    // Without the flag, nothing of it.
    GameRun plain = RunAtFixedClock(dir, "frames 10\nquit\n", {"--scene", "Play", "--seed", "5"});
    EXPECT_EQ(plain.process.out.find("stats:"), std::string::npos);
}

// Pictures painted by the first run are kept where the desktop keeps caches, whatever the data
// directory; the next run reads them back and shows the same frame, pixel for pixel, with the same
// log. A damaged file is painted again, with one warning, and the frame is still the same. The
// build-cache/ an older game left in the data directory is neither read nor harmed.
TEST(GameRun, ASecondRunReadsItsPicturesFromTheCacheHomeAndShowsTheSameFrame) {
    testsupport::TempDir dir;
    const std::filesystem::path old = dir.path() / "data" / "build-cache";
    std::filesystem::create_directories(old);
    testsupport::WriteText((old / "0000000000000000.bin").string(), "an older game's picture");
    const std::string script = "wait 1\nscreenshot " + dir.file("shot.png") + "\nquit\n";
    auto shoot = [&](const std::vector<std::string>& env) {
        // A fresh store each time: only the kept pictures carry over.
        std::error_code ec;
        for (const char* f : {"prefs.db", "prefs.db-wal", "prefs.db-shm"})
            std::filesystem::remove(dir.path() / "data" / f, ec);
        std::vector<std::string> extra = {
            "--scene", "Play", "--seed", "9", "--device-time", "2027-03-01T10:00:00", "--uptime", "500"};
        GameRun r = testsupport::RunGame(dir, script, extra, env);
        std::ifstream in(dir.file("shot.png"), std::ios::binary);
        return std::make_pair(r.log, std::string(std::istreambuf_iterator<char>(in), {}));
    };
    const auto cold = shoot({"XDG_CACHE_HOME=" + dir.file("cache")});
    ASSERT_FALSE(cold.second.empty());
    const std::filesystem::path cache = dir.path() / "cache" / "spindle-crash";
    ASSERT_TRUE(std::filesystem::is_directory(cache));
    EXPECT_EQ(std::filesystem::status(cache).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    std::vector<std::filesystem::path> kept;
    for (const auto& e : std::filesystem::directory_iterator(cache)) kept.push_back(e.path());
    EXPECT_GT(kept.size(), 5u);
    std::vector<std::filesystem::path> left;
    for (const auto& e : std::filesystem::directory_iterator(old)) left.push_back(e.path().filename());
    EXPECT_EQ(left, std::vector<std::filesystem::path>{"0000000000000000.bin"});
    EXPECT_EQ(ReadText((old / "0000000000000000.bin").string()), "an older game's picture");

    const auto warm = shoot({"XDG_CACHE_HOME=" + dir.file("cache")});
    EXPECT_EQ(warm.first, cold.first);
    EXPECT_EQ(warm.second, cold.second);

    // The backdrop's pattern shown (the seed picks the same one each run) is read at every start:
    // it is the file to damage.
    std::filesystem::path shown;
    for (const auto& p : kept)
        if (ReadText(p.string()).find("art/sprite/BackgroundPattern:") != std::string::npos) {
            EXPECT_TRUE(shown.empty()) << "one pattern painted";
            shown = p;
        }
    ASSERT_FALSE(shown.empty());
    std::ofstream(shown, std::ios::binary | std::ios::trunc) << "not a picture";
    const auto mended = shoot({"XDG_CACHE_HOME=" + dir.file("cache")});
    EXPECT_EQ(mended.second, cold.second);
    EXPECT_NE(mended.first, cold.first);  // the warning
    size_t warnings = 0;
    for (size_t at = 0; (at = mended.first.find("is damaged", at)) != std::string::npos; ++at) ++warnings;
    EXPECT_EQ(warnings, 1u);

    // A relative XDG_CACHE_HOME is ignored, as the XDG rules say: not the working directory (the
    // run's directory here), but the home's .cache.
    const auto relative = shoot({"XDG_CACHE_HOME=cache-here", "HOME=" + dir.file("home")});
    EXPECT_EQ(relative.second, cold.second);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "cache-here" / "spindle-crash"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "home" / ".cache" / "spindle-crash"));
}

}  // namespace
