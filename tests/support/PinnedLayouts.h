#pragma once
// The tower layouts the round's scenario tests are written against, pinned here: the game's own
// layouts (resources/play_scene.json) are tuned for difficulty and move. Level 1 on these is 40
// floors, the top five without walls, then runs of walled floors at a wall chance of 50 %.
//
// Binary runs take them through a copy of the game's resources (SPINDLE_CRASH_RESOURCES); tests
// in their own engine put them into the tower builder before its first build.

#include <array>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace testsupport {

// len, empStart, mainFill, fill, minSec, maxSec, ranSec
using LayoutRow = std::array<int, 7>;
inline constexpr std::array<LayoutRow, 8> kPinnedRoadSetting{{{40, 5, 10, 50, 6, 20, 5},
                                                              {45, 5, 12, 52, 6, 19, 5},
                                                              {50, 4, 14, 55, 7, 18, 5},
                                                              {55, 4, 16, 57, 7, 18, 4},
                                                              {60, 4, 18, 60, 8, 17, 4},
                                                              {65, 3, 20, 62, 8, 16, 4},
                                                              {72, 3, 22, 64, 9, 16, 3},
                                                              {80, 3, 24, 66, 9, 15, 3}}};
inline constexpr std::array<LayoutRow, 5> kPinnedRoadRotateSetting{{{100, 3, 20, 62, 8, 17, 4},
                                                                    {100, 3, 25, 66, 9, 16, 3},
                                                                    {100, 2, 22, 70, 10, 15, 3},
                                                                    {100, 3, 28, 64, 8, 18, 4},
                                                                    {100, 2, 30, 68, 10, 16, 3}}};

// A copy of the game's resources under `dir` with the pinned layouts; the environment entry that
// points the game there.
inline std::string PinnedResources(const TempDir& dir) {
    namespace fs = std::filesystem;
    const fs::path from = fs::path(SC_SOURCE_DIR) / "resources", to = dir.path() / "resources";
    fs::create_directories(to);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    nlohmann::ordered_json scene = nlohmann::ordered_json::parse(std::ifstream(from / "play_scene.json"));
    auto rows = [](const auto& table) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const LayoutRow& r : table)
            list.push_back({{"len", r[0]},
                            {"empStart", r[1]},
                            {"mainFill", r[2]},
                            {"fill", r[3]},
                            {"minSec", r[4]},
                            {"maxSec", r[5]},
                            {"ranSec", r[6]}});
        return list;
    };
    scene["roadSetting"] = rows(kPinnedRoadSetting);
    scene["roadRotateSetting"] = rows(kPinnedRoadRotateSetting);
    std::ofstream(to / "play_scene.json") << scene.dump(2);
    return "SPINDLE_CRASH_RESOURCES=" + to.string();
}

// The pinned layouts as the tower builder keeps them (`Settings` is the game's ManageRoadSettings;
// a template, so that this header needs no game code in the binaries that have none).
template <class Settings>
std::vector<Settings> PinnedSettings(bool rotating) {
    std::vector<Settings> out;
    auto add = [&](const LayoutRow& r) { out.push_back(Settings{r[0], r[1], r[2], r[3], r[4], r[5], r[6]}); };
    if (rotating)
        for (const LayoutRow& r : kPinnedRoadRotateSetting) add(r);
    else
        for (const LayoutRow& r : kPinnedRoadSetting) add(r);
    return out;
}

// Puts the pinned layouts into a tower builder (`Road` is the game's RoadManager), before its
// first build.
template <class Road>
void PinLayouts(Road& road) {
    using Settings = typename decltype(road.roadSetting)::value_type;
    road.roadSetting = PinnedSettings<Settings>(false);
    road.roadRotateSetting = PinnedSettings<Settings>(true);
}

}  // namespace testsupport
