#pragma once
// One headless run of the game binary from a script, for the scenario tests: the script's "DUMP"
// marks become dumps to files of their own, read back in order with the log.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace testsupport {

struct GameRun {
    ProcessResult process;
    std::vector<nlohmann::json> dumps;
    std::string log;
};

// Runs the game headless in `dir` (data directory, log and script all there) with `extra` flags and
// the extra environment entries `env` ("NAME=value").
inline GameRun RunGame(const TempDir& dir, const std::string& script,
                       const std::vector<std::string>& extra = {}, const std::vector<std::string>& env = {}) {
    std::string text;
    int dumps = 0;
    for (size_t at = 0;;) {
        const size_t mark = script.find("DUMP", at);
        text += script.substr(at, mark == std::string::npos ? std::string::npos : mark - at);
        if (mark == std::string::npos) break;
        text += "dump " + dir.file("dump" + std::to_string(dumps++) + ".json");
        at = mark + 4;
    }
    WriteText(dir.file("script.txt"), text);
    std::vector<std::string> args{"--headless",        "--data-dir", dir.file("data"),      "--log",
                                  dir.file("log.txt"), "--script",   dir.file("script.txt")};
    args.insert(args.end(), extra.begin(), extra.end());
    GameRun r;
    r.process = RunProcess(SC_GAME_BINARY, args, dir.path().string(), env);
    EXPECT_EQ(r.process.exitCode, 0) << r.process.err;
    for (int i = 0; i < dumps; ++i)
        r.dumps.push_back(nlohmann::json::parse(ReadText(dir.file("dump" + std::to_string(i) + ".json"))));
    r.log = ReadText(dir.file("log.txt"));
    return r;
}

}  // namespace testsupport
