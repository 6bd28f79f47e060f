#pragma once
// One headless run of the game with its player (the page tests' probe: the game, plus "smash" and
// "until" script commands) for the advertising scenarios: the advert configuration and the
// networks' behaviour set per test, the log read back with its times, "DUMP name" lines of the
// script written as dumps to read back by name.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/PinnedLayouts.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace adstest {

using nlohmann::json;

// The bundled configuration with some members changed.
inline json BundledConfig(const json& changes = json::object()) {
    json doc = json::parse(testsupport::ReadText(std::string(SC_SOURCE_DIR) + "/resources/ads_config.json"));
    for (const auto& [key, value] : changes.items()) doc["ads"][0][key] = value;
    return doc;
}

class AdsRun {
public:
    // The game's resources are copied with the tower layouts pinned, so the rounds played here do
    // not move when the game's own layouts are tuned.
    AdsRun() : env{testsupport::PinnedResources(dir)} {
        std::filesystem::create_directories(dir.path() / "data");
    }

    // The advert networks behave as resources/ad_networks.json says, changed by this merge patch.
    void Networks(const json& patch) {
        const std::string file = (dir.path() / "resources" / "ad_networks.json").string();
        json networks = json::parse(testsupport::ReadText(file));
        networks.merge_patch(patch);
        testsupport::WriteText(file, networks.dump(2));
    }
    // A configuration document served as a file; returns its address.
    std::string Config(const std::string& text, const std::string& name = "ads_config.json") const {
        testsupport::WriteText(dir.file(name), text);
        return "file://" + dir.file(name);
    }
    std::string Config(const json& doc) const { return Config(doc.dump(2)); }

    testsupport::ProcessResult Run(const std::string& script, std::vector<std::string> flags = {},
                                   int expectedExit = 0) {
        std::string text;
        std::istringstream lines(script);
        for (std::string line; std::getline(lines, line);)
            text +=
                (line.rfind("DUMP ", 0) == 0 ? "dump " + dir.file(line.substr(5) + ".json") : line) + "\n";
        testsupport::WriteText(dir.file("script.txt"), text);
        std::vector<std::string> args{"--headless",           "--seed",         "1",
                                      "--data-dir",           dir.file("data"), "--script",
                                      dir.file("script.txt"), "--log",          dir.file("log.txt")};
        args.insert(args.end(), flags.begin(), flags.end());
        auto r = testsupport::RunProcess(SC_PAGES_PROBE, args, dir.path().string(), env);
        EXPECT_EQ(r.exitCode, expectedExit) << r.err;
        log = testsupport::ReadText(dir.file("log.txt"));
        return r;
    }

    json Dump(const std::string& name) const {
        return json::parse(testsupport::ReadText(dir.file(name + ".json")), nullptr, false);
    }
    // The game times of the log records at or after `after` whose text begins with `text`.
    std::vector<double> LogTimes(const std::string& text, double after = 0) const {
        std::vector<double> times;
        std::istringstream lines(log);
        for (std::string line; std::getline(lines, line);) {
            const size_t space = line.find(' ');
            if (space == std::string::npos || line.size() < space + 3) continue;
            const double t = std::stod(line.substr(0, space));
            if (t >= after - 1e-9 && line.compare(space + 3, text.size(), text) == 0) times.push_back(t);
        }
        return times;
    }
    // The first of them; -1 if none.
    double LogTime(const std::string& text, double after = 0) const {
        const auto times = LogTimes(text, after);
        return times.empty() ? -1 : times.front();
    }
    size_t LogCount(const std::string& text, double after = 0) const { return LogTimes(text, after).size(); }

    testsupport::TempDir dir;
    std::vector<std::string> env;  // the pinned resources
    std::string log;
};

}  // namespace adstest
