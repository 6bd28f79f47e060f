// The real game binary, headless, from a fresh data directory: the loading scene hands over to
// "Play", whose first round is level 1; runs with one seed repeat byte for byte.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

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

}  // namespace
