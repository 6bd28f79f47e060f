// The real game binary, headless, from a fresh data directory: the loading scene hands over to
// "Play", whose first round is level 1; runs with one seed repeat byte for byte.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

using testsupport::ReadText;
using testsupport::RunProcess;
using testsupport::WriteText;

namespace {

struct GameRun {
    testsupport::ProcessResult process;
    std::vector<nlohmann::json> dumps;
    std::string log;
};

// Runs the game headless with `script`, where each "DUMP" becomes a dump to a file of its own.
GameRun RunGame(const testsupport::TempDir& dir, const std::string& script,
                std::vector<std::string> extra = {}) {
    std::string text;
    int dumps = 0;
    for (size_t at = 0;;) {
        size_t mark = script.find("DUMP", at);
        text += script.substr(at, mark == std::string::npos ? std::string::npos : mark - at);
        if (mark == std::string::npos) break;
        text += "dump " + dir.file("dump" + std::to_string(dumps++) + ".json");
        at = mark + 4;
    }
    WriteText(dir.file("script.txt"), text);
    std::vector<std::string> args{"--headless",
                                  "--data-dir",
                                  dir.file("data"),
                                  "--log",
                                  dir.file("log.txt"),
                                  "--script",
                                  dir.file("script.txt"),
                                  "--device-time",
                                  "2027-03-01T10:00:00",
                                  "--uptime",
                                  "500"};
    args.insert(args.end(), extra.begin(), extra.end());
    GameRun r;
    r.process = RunProcess(SC_GAME_BINARY, args, dir.path().string());
    EXPECT_EQ(r.process.exitCode, 0) << r.process.err;
    for (int i = 0; i < dumps; ++i)
        r.dumps.push_back(nlohmann::json::parse(ReadText(dir.file("dump" + std::to_string(i) + ".json"))));
    r.log = ReadText(dir.file("log.txt"));
    return r;
}

TEST(GameRun, AFreshPlaySceneStartsLevelOneWithFortyFloors) {
    testsupport::TempDir dir;
    GameRun r = RunGame(dir, "wait 1\nDUMP\nquit\n", {"--scene", "Play", "--seed", "5"});
    ASSERT_EQ(r.dumps.size(), 1u);
    const nlohmann::json& d = r.dumps[0];
    EXPECT_EQ(d["scene"], "Play");
    ASSERT_TRUE(d.contains("round")) << d.dump(2);
    const nlohmann::json& round = d["round"];
    EXPECT_EQ(round["level"], 1);
    EXPECT_EQ(round["floors"], 40);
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
    GameRun r = RunGame(dir, "DUMP\nwait 3.9\nDUMP\nwait 0.2\nDUMP\nquit\n");
    ASSERT_EQ(r.dumps.size(), 3u);
    EXPECT_EQ(r.dumps[0]["scene"], "Loading");
    EXPECT_FALSE(r.dumps[0].contains("round"));
    EXPECT_EQ(r.dumps[1]["scene"], "Loading");
    EXPECT_EQ(r.dumps[2]["scene"], "Play");
    EXPECT_EQ(r.dumps[2]["round"]["floors"], 40);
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
    GameRun first = RunGame(a, script, {"--scene", "Play", "--seed", "17"});
    GameRun second = RunGame(b, script, {"--scene", "Play", "--seed", "17"});
    GameRun other = RunGame(c, script, {"--scene", "Play", "--seed", "18"});
    EXPECT_EQ(first.log, second.log);
    EXPECT_EQ(ReadText(a.file("dump0.json")), ReadText(b.file("dump0.json")));
    // Another seed builds other walls (the plain lines of the build show them).
    EXPECT_NE(first.log, other.log);
}

}  // namespace
