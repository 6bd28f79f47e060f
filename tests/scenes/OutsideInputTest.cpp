// The real binary against hostile input, one case per way in: a tampered store, hostile scene data
// and level table, a remote settings key full of control bytes, scripts that would run for ever, a
// store that can be read but not written, bad command lines and damaged simulation configs. Each
// ends with the one line that names what was wrong and, where a game can go on, a round that plays.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/Process.h"
#include "tests/support/ShippedScene.h"
#include "tests/support/TempDir.h"

using testsupport::Count;
using testsupport::ProcessResult;
using testsupport::ReadText;
using testsupport::RunProcess;
using testsupport::TempDir;
using testsupport::WriteText;

namespace {

namespace fs = std::filesystem;

// The store's rows set with the sqlite3 tool, as a player editing the file would.
void Sql(const TempDir& dir, const std::string& statements) {
    ASSERT_EQ(RunProcess("/usr/bin/sqlite3", {dir.file("data/prefs.db"), statements}).exitCode, 0)
        << statements;
}

std::string StoredValue(const TempDir& dir, const std::string& key) {
    ProcessResult r = RunProcess(
        "/usr/bin/sqlite3", {dir.file("data/prefs.db"), "SELECT value FROM prefs WHERE key='" + key + "'"});
    while (!r.out.empty() && r.out.back() == '\n') r.out.pop_back();
    return r.out;
}

// A store made by the game itself (its table and journal as they are in play).
void MakeStore(const TempDir& dir) {
    WriteText(dir.file("init.txt"), "quit\n");
    ASSERT_EQ(RunProcess(SC_GAME_BINARY, {"--headless", "--scene", "Play", "--data-dir", dir.file("data"),
                                          "--script", dir.file("init.txt")})
                  .exitCode,
              0);
}

// One autoplayed round, headless, at a fixed clock; `extra` flags and `env` entries added.
ProcessResult Autoplay(const TempDir& dir, std::vector<std::string> extra = {},
                       std::vector<std::string> env = {}) {
    std::vector<std::string> args{"--headless",    "--autoplay",          "--seed",   "3",
                                  "--data-dir",    dir.file("data"),      "--log",    dir.file("log.txt"),
                                  "--device-time", "2027-03-01T10:00:00", "--uptime", "500"};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunProcess(SC_GAME_BINARY, args, dir.path().string(), env);
}

// A copy of the data files with play_scene.json and levels.json changed by `edit`.
std::string HostileResources(const TempDir& dir,
                             const std::function<void(nlohmann::json&, nlohmann::json&)>& edit) {
    const fs::path res = dir.path() / "res";
    fs::copy(fs::path(SC_SOURCE_DIR) / "resources", res, fs::copy_options::recursive);
    nlohmann::json scene = nlohmann::json::parse(ReadText((res / "play_scene.json").string()));
    nlohmann::json levels = nlohmann::json::parse(ReadText((res / "levels.json").string()));
    edit(scene, levels);
    WriteText((res / "play_scene.json").string(), scene.dump());
    WriteText((res / "levels.json").string(), levels.dump());
    return "SPINDLE_CRASH_RESOURCES=" + res.string();
}

TEST(OutsideInput, StoredIntegersAtIntsTopSaturateAndTheRoundPlays) {
    TempDir dir;
    MakeStore(dir);
    Sql(dir,
        "INSERT OR REPLACE INTO prefs VALUES ('curr_level', 'int', 2147483647);"
        "INSERT OR REPLACE INTO prefs VALUES ('TALU_COINS', 'int', 2147483647);");
    // Two rounds: the first on the highest level, then "Next", which stays there.
    ProcessResult r = Autoplay(dir, {"--autoplay-levels", "2"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(
        Count(r.err,
              "preference store: \"curr_level\" 2147483647 is out of range (1 to 1000000); using 1000000"),
        1u)
        << r.err;
    EXPECT_NE(r.out.find("round 1: level 1000000 "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("round 2: level 1000000 "), std::string::npos) << r.out;
    // The stars of both rounds could not push the balance past int's top into a debt.
    EXPECT_NE(r.out.find("coins 2147483647"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("coins -"), std::string::npos) << r.out;
    EXPECT_EQ(StoredValue(dir, "curr_level"), "1000000");
    EXPECT_EQ(StoredValue(dir, "TALU_COINS"), "2147483647");
}

TEST(OutsideInput, StoredValuesTheGameNeverWritesAreReadIntoRangeWithOneWarningEach) {
    struct Case {
        const char* key;
        const char* stored;
        std::string warning;  // the one line about the key
        std::function<void(const nlohmann::json& end, const TempDir& dir)> check;
    };
    const std::string range = " is out of range (0 to 2147483647); ";
    const std::vector<Case> cases = {
        // The ball wears a skin it has, and shows.
        {"StoreLastIndexValue", "12", " 12 is out of range (0 to 11); using 11",
         [](const nlohmann::json& end, const TempDir&) {
             EXPECT_EQ(end["ball"]["visible"], true);
             EXPECT_EQ(end["shop"]["inUse"], 11);
         }},
        {"StoreLastIndexValue", "-3", " -3 is out of range (0 to 11); using 0",
         [](const nlohmann::json& end, const TempDir&) {
             EXPECT_EQ(end["ball"]["visible"], true);
             EXPECT_EQ(end["shop"]["inUse"], 0);
         }},
        // The win counts on from 0 instead of past int's top.
        {"RateCounterNumber", "2147483647", " 2147483647 is out of range (0 to 4); using 0",
         [](const nlohmann::json&, const TempDir& dir) {
             EXPECT_EQ(StoredValue(dir, "RateCounterNumber"), "1");
         }},
        {"sus_play_total", "-5", " -5" + range + "using 0",
         [](const nlohmann::json& end, const TempDir& dir) {
             EXPECT_EQ(end["achievements"]["sus_play_total"], 1);
             EXPECT_EQ(StoredValue(dir, "sus_play_total"), "1");
         }},
        // The wallet keeps its own rules: the debt stays, and the round's stars are added to it.
        {"TALU_COINS", "-20", " -20" + range + "keeping it as it is",
         [](const nlohmann::json& end, const TempDir&) {
             EXPECT_EQ(end["coins"], -20 + end["round"]["stars"].get<int>());
         }},
        // Beyond int's range: one warning, not one for int's range and another for the level's.
        {"curr_level", "1099511627776",
         " 1099511627776 is out of range (-2147483648 to 2147483647); using 2147483647",
         [](const nlohmann::json& end, const TempDir&) { EXPECT_EQ(end["round"]["level"], 1000000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.stored);
        TempDir dir;
        MakeStore(dir);
        // Counters already set up, so they are not seeded from the level at the first round's end.
        Sql(dir, std::string("INSERT OR REPLACE INTO prefs VALUES ('sus_first', 'int', 1);") +
                     "INSERT OR REPLACE INTO prefs VALUES ('" + c.key + "', 'int', " + c.stored + ");");
        WriteText(dir.file("script.txt"), "wait 8\ndump " + dir.file("end.json") + "\nquit\n");
        ProcessResult r = Autoplay(dir, {"--script", dir.file("script.txt")});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(Count(r.err, "\"" + std::string(c.key) + "\""), 1u) << r.err;
        EXPECT_EQ(Count(r.err, "preference store: \"" + std::string(c.key) + "\"" + c.warning), 1u) << r.err;
        const nlohmann::json end = nlohmann::json::parse(ReadText(dir.file("end.json")));
        // Level 1 is won by then (the highest level takes longer).
        if (std::string(c.key) != "curr_level") {
            ASSERT_EQ(end["round"]["finished"], true) << r.out;
        }
        c.check(end, dir);
    }
}

TEST(OutsideInput, TextWhereTheStoreKeepsIntsReadsAsTheDefaultWithOneWarning) {
    TempDir dir;
    MakeStore(dir);
    Sql(dir,
        "INSERT OR REPLACE INTO prefs VALUES ('curr_level', 'int', 'abc');"
        "INSERT OR REPLACE INTO prefs VALUES ('TALU_COINS', 'int', 'lots');");
    ProcessResult r = Autoplay(dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Count(r.err, "preference store: \"curr_level\" holds \"abc\", not an int"), 1u) << r.err;
    EXPECT_EQ(Count(r.err, "preference store: \"TALU_COINS\" holds \"lots\", not an int"), 1u) << r.err;
    // Level 1, and the opening balance of the scene, plus the round's stars when it was won.
    ASSERT_NE(r.out.find("round 1: level 1 "), std::string::npos) << r.out;
    const size_t at = r.out.find("stars ");
    ASSERT_NE(at, std::string::npos);
    const int stars = r.out.find(" completed ") != std::string::npos ? std::stoi(r.out.substr(at + 6)) : 0;
    EXPECT_NE(r.out.find("coins " + std::to_string(testsupport::ShippedInitialCoins() + stars)),
              std::string::npos)
        << r.out;
}

TEST(OutsideInput, HostileSceneDataIsClampedToATowerThatPlays) {
    TempDir dir;
    const std::string env = HostileResources(dir, [](nlohmann::json& scene, nlohmann::json& levels) {
        scene["roadSetting"][0]["len"] = -5;          // levels 0 and 1
        scene["roadSetting"][1]["len"] = 2000000000;  // levels 2 and 3
        scene["roadSetting"][2]["len"] = 100000;      // levels 4 and 5
        scene["palettes"][1] = "pink";
        scene["palettes"][2]["col1"] = "pink";
        scene["camera"] = {{"position", "behind"}, {"fieldOfView", 1e9}};
        scene["initialCoins"] = "lots";
        levels["levels"][0]["carNo"] = "six";
        levels["levels"][1] = 7;
    });
    ProcessResult r = Autoplay(dir, {"--autoplay-levels", "2"}, {env});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* line :
         {"play_scene.json: \"roadSetting[0].len\" -5 is out of range (1 to 200); using 1",
          "play_scene.json: \"roadSetting[1].len\" 2000000000 is out of range (1 to 200); using 200",
          "play_scene.json: \"roadSetting[2].len\" 100000 is out of range (1 to 200); using 200",
          "play_scene.json: \"palettes[1]\" holds string, not an object",
          "play_scene.json: \"palettes[2].col1\" holds \"pink\", not a colour",
          "play_scene.json: \"camera.position\" holds string, not an array of three numbers",
          "play_scene.json: \"camera.fieldOfView\" 1000000000 is out of range (10 to 150)",
          "play_scene.json: \"initialCoins\" holds string, not a number; using 100",
          "levels.json: \"levels[0].carNo\" holds string, not a number",
          "levels.json: \"levels[1]\" holds number, not an object"})
        EXPECT_EQ(Count(r.err, line), 1u) << line << "\n" << r.err;
    // Level 1 is a tower of one floor, level 2 (after "Next", or "Restart" of level 1 after a crash)
    // one of the longest the builder makes.
    EXPECT_NE(r.out.find("round 1: level 1 completed \xE2\x80\x94 1 floors"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("round 2: level 2 "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" 200 floors"), std::string::npos) << r.out;
}

TEST(OutsideInput, ControlBytesOfARemoteKeyReachNoTerminalAndForgeNoLogLine) {
    TempDir dir;
    // The second key holds a backslash and an "n", not a line feed: it must read apart from one.
    WriteText(dir.file("remote.json"),
              "{\"evil\\n0.000 E forged\\u001b[2J\\u0007\": [1], \"lit\\\\nkey\": [2], "
              "\"url_instargam\": \"https://example.com/\"}");
    ProcessResult r = Autoplay(dir, {"--remote-settings", "file://" + dir.file("remote.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("round 1: level 1 "), std::string::npos) << r.out;
    const std::string log = ReadText(dir.file("log.txt"));
    for (const std::string& sink : {r.err, log}) {
        EXPECT_EQ(sink.find('\x1b'), std::string::npos);
        EXPECT_EQ(sink.find('\a'), std::string::npos);
        EXPECT_EQ(Count(sink, "\"evil\\n0.000 E forged\\x1B[2J\\x07\" holds array"), 1u) << sink;
        EXPECT_EQ(Count(sink, "\"lit\\\\nkey\" holds array"), 1u) << sink;
        EXPECT_EQ(sink.find("\n0.000 E forged"), std::string::npos);
    }
}

TEST(OutsideInput, ScriptsThatWouldNeverEndAndHostileTokensAreRefusedInOneReadableLine) {
    struct Case {
        std::string script, message;
    };
    const std::string huge(10'000'000, 'A');
    const std::vector<Case> cases{
        {"wait 1e308\n", "script.txt:1: wait: \"1e308\" is not a number of game seconds from 0 to 86400"},
        {"hold 1e308\n", "script.txt:1: hold: \"1e308\" is not a number of game seconds from 0 to 86400"},
        {"wait 1\nframes 9223372036854775807\n",
         "script.txt:2: frames: \"9223372036854775807\" is not a whole number from 0 to 10000000"},
        {"wait 86400.5\n", "is not a number of game seconds from 0 to 86400"},
        {std::string("w\x1b[2J\a\0ait 1\n", 12), "unknown command \"w\\x1B[2J\\x07\\x00ait\""},
        // A recording's frames keep to the same limits.
        {"frame 0.5 10000001\n",
         "script.txt:1: frame: \"10000001\" is not a whole number from 1 to 10000000"},
        {"frame 1e308 1\n",
         "script.txt:1: frame: \"1e308\" is not a frame length of more than 0 and at most 86400"},
        {"frame 0 1\n", "frame: \"0\" is not a frame length"},
        {"frame 0.5 200000\n", "frame: 200000 frames of 0.5 s are more than 86400 game seconds"},
        {huge + "\n", "...(10000002 bytes)"},  // the token as the message quotes it
    };
    for (const Case& c : cases) {
        TempDir dir;
        WriteText(dir.file("script.txt"), c.script);
        ProcessResult r = RunProcess(SC_GAME_BINARY,
                                     {"--headless", "--data-dir", dir.file("data"), "--script", "script.txt"},
                                     dir.path().string());
        EXPECT_EQ(r.exitCode, 2) << c.message;
        EXPECT_EQ(Count(r.err, "\n"), 1u) << r.err.substr(0, 400);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err.substr(0, 400);
        EXPECT_LT(r.err.size(), 1000u);
        EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
    }
}

TEST(OutsideInput, AStoreThatCanBeReadButNotWrittenIsPlayedFromAndSaysSoOnce) {
    TempDir dir;
    MakeStore(dir);
    Sql(dir,
        "INSERT OR REPLACE INTO prefs VALUES ('curr_level', 'int', 3);"
        "INSERT OR REPLACE INTO prefs VALUES ('TALU_COINS', 'int', 113);");
    const std::string data = dir.file("data"), file = dir.file("data/prefs.db");
    const std::string before = ReadText(file);
    // Root writes through permission bits; the immutable attribute stops it too.
    const bool root = geteuid() == 0;
    auto lock = [&](bool on) {
        if (root) return RunProcess("/usr/bin/chattr", {on ? "+i" : "-i", file, data}).exitCode == 0;
        fs::permissions(data, on ? fs::perms::owner_read | fs::perms::owner_exec : fs::perms::owner_all);
        return true;
    };
    if (!lock(true)) GTEST_SKIP() << "this file system cannot make the data directory read-only";
    ProcessResult r = Autoplay(dir, {"--autoplay-levels", "2"});
    lock(false);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Count(r.err, "can be read but not written"), 1u) << r.err;
    EXPECT_EQ(Count(r.err, "Error"), 0u) << r.err;
    // Level 3 with its 113 coins, then "Next" to level 4, held in memory.
    EXPECT_NE(r.out.find("round 1: level 3 "), std::string::npos) << r.out;
    if (r.out.find("round 1: level 3 completed") != std::string::npos) {
        EXPECT_NE(r.out.find("round 2: level 4 "), std::string::npos) << r.out;
    }
    EXPECT_EQ(ReadText(file), before);
}

TEST(OutsideInput, BadCommandLinesEndWithExitTwoAndOneReadableLine) {
    TempDir dir;
    WriteText(dir.file("a-file"), "not a directory");
    const std::vector<std::vector<std::string>> cases{
        {"--data-dir", dir.file("a-file")},
        {"--frames", "-1"},
        {"--uptime", "-3"},
        {"--frames", "1e30"},
        {"--device-time", ""},
        {"--frames", "2", "--frames", "3"},
        {"--uptime", "1e400"},
        {"--fps", "nine"},
        {"--device-time", "yesterday"},
        {"--record", ""},
        // Files the run writes go where a directory is: none is made.
        {"--log", dir.file("no/such/log.txt")},
        {"--screenshot", dir.file("no/such/end.png")},
        {"--record", dir.file("no/such/session.txt")},
    };
    for (const auto& args : cases) {
        std::vector<std::string> all{"--headless", "--frames", "1"};
        if (args[0] == "--frames") all = {"--headless"};
        all.insert(all.end(), args.begin(), args.end());
        ProcessResult r = RunProcess(SC_GAME_BINARY, all, dir.path().string());
        EXPECT_EQ(r.exitCode, 2) << args[0] << " " << args[1] << ": " << r.err;
        EXPECT_EQ(Count(r.err, "\n"), 1u) << r.err;
        EXPECT_NE(r.err.find(args[0]), std::string::npos) << r.err;
        EXPECT_LT(r.err.size(), 200u) << r.err;
        EXPECT_EQ(r.err.find("Required"), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(dir.file("no")));
}

TEST(OutsideInput, ALogFileThatTakesNothingIsSaidOnceAndTheRoundPlays) {
    TempDir dir;
    // A device that is always full: every write fails.
    ProcessResult r = RunProcess(
        SC_GAME_BINARY, {"--headless", "--autoplay", "--data-dir", dir.file("data"), "--log", "/dev/full"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Count(r.err, "--log: cannot write /dev/full (No space left on device)"), 1u) << r.err;
    EXPECT_NE(r.out.find("round 1: level "), std::string::npos) << r.out;
}

TEST(OutsideInput, AFifoGivenAsAFileAddressIsRefusedAtOnceAndTheRoundPlays) {
    TempDir dir;
    ASSERT_EQ(mkfifo(dir.file("settings").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(dir.file("adverts").c_str(), 0600), 0);
    ProcessResult r = Autoplay(dir, {"--remote-settings", "file://" + dir.file("settings"), "--ads-config",
                                     "file://" + dir.file("adverts")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Count(r.err, "Remote settings not updated from file://" + dir.file("settings") +
                               ": the file cannot be read (not a regular file)"),
              1u)
        << r.err;
    EXPECT_EQ(
        Count(r.err,
              "Ad configuration unusable (download failed: the file cannot be read (not a regular file))"),
        1u)
        << r.err;
    EXPECT_NE(r.out.find("round 1: level 1 "), std::string::npos) << r.out;
}

TEST(OutsideInput, DamagedSimulationConfigsFallBackToDefaultsWithOneLineEach) {
    TempDir dir;
    const std::string env = HostileResources(dir, [](nlohmann::json&, nlohmann::json&) {});
    WriteText(dir.file("res/ad_networks.json"), "{ not json");
    WriteText(dir.file("res/review_service.json"), "[1, 2]");
    ProcessResult r = Autoplay(dir, {}, {env});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Count(r.err, "advert networks: "), 1u) << r.err;
    EXPECT_EQ(Count(r.err, "review service: "), 1u) << r.err;
    EXPECT_NE(r.out.find("round 1: level 1 "), std::string::npos) << r.out;
}

}  // namespace
