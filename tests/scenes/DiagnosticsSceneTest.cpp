// The level designers' scene on the real binary: "--scene Diagnostics" builds the tower of the
// stored level under its own camera, says what it built, and leaves the player's progress alone.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/store/PreferenceStore.h"
#include "tests/support/GameRun.h"
#include "tests/support/TempDir.h"

namespace {

TEST(DiagnosticsScene, BuildsTheStoredLevelsTowerAndSaysHowManyFloorsItHas) {
    testsupport::TempDir dir;
    {
        std::filesystem::create_directories(dir.file("data"));
        engine::PreferenceStore store(dir.file("data") + "/prefs.db");
        store.SetInt("curr_level", 3);
        store.Save();
    }
    const testsupport::GameRun r =
        testsupport::RunGame(dir, "wait 2\nDUMP\nquit\n", {"--scene", "Diagnostics", "--seed", "5"});
    ASSERT_EQ(r.dumps.size(), 1u) << r.process.err;
    const nlohmann::json& d = r.dumps[0];
    EXPECT_EQ(d["scene"], "Diagnostics");
    const std::string said =
        "Diagnostics: Level 3: " + std::to_string(d["round"]["floors"].get<int>()) + " floors";
    EXPECT_NE(r.log.find(said), std::string::npos) << said;
    EXPECT_EQ(d["prefs"]["curr_level"], 3);
    EXPECT_EQ(r.log.find(" E "), std::string::npos);
}

}  // namespace
