#pragma once
// Values of the game's own scene data (resources/play_scene.json) that scenario tests check against,
// read from the file so that a retune of the data does not need the tests rewritten.

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace testsupport {

// The coins a fresh store starts with.
inline int ShippedInitialCoins() {
    const nlohmann::json scene =
        nlohmann::json::parse(std::ifstream(std::string(SC_SOURCE_DIR) + "/resources/play_scene.json"));
    return scene.at("initialCoins").get<int>();
}

}  // namespace testsupport
