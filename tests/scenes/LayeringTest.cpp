// The rooms of the source tree and which may include which: the engine layer (platform/) knows
// nothing of the game, the procedural art (art/) sits on the engine layer alone, the game's
// components use both but never the scenes, and only the scenes (and the tools beside them) put
// everything together. Read off every include line, so a new arrow that runs back up shows here
// with the file and the line that drew it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The room a path of the tree lies in: its first directory.
std::string RoomOf(const std::string& path) {
    return path.substr(0, path.find('/'));
}

struct Rule {
    std::string room;
    std::set<std::string> mayInclude;  // rooms besides its own
};

const std::set<std::string> kGameRooms = {"gameplay", "decals", "progress", "screens",
                                          "feedback", "ads",    "util"};

std::vector<Rule> Rules() {
    std::vector<Rule> rules = {{"platform", {}}, {"art", {"platform"}}};
    for (const std::string& room : kGameRooms) {
        std::set<std::string> allowed = kGameRooms;
        allowed.insert({"platform", "art"});
        rules.push_back({room, allowed});
    }
    return rules;
}

}  // namespace

TEST(Layering, EachRoomIncludesOnlyTheRoomsBelowIt) {
    const fs::path root = SC_SOURCE_DIR;
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
        std::vector<std::string>
            faults;
    int scanned = 0;
    for (const Rule& rule : Rules()) {
        ASSERT_TRUE(fs::is_directory(root / rule.room)) << rule.room;
        for (const auto& entry : fs::recursive_directory_iterator(root / rule.room)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            ++scanned;
            const std::string file = fs::relative(entry.path(), root).generic_string();
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                std::smatch m;
                if (!std::regex_search(line, m, include)) continue;
                const std::string target = m[1];
                // A header of the file's own directory or one made by the build ("ArtRecipe.h").
                if (target.find('/') == std::string::npos) continue;
                const std::string room = RoomOf(target);
                if (room == rule.room || rule.mayInclude.count(room)) continue;
                // Paths that name no room of the tree are libraries' (<backends/...> written with quotes).
                if (!fs::is_directory(root / room)) continue;
                faults.push_back(file + ":" + std::to_string(number) + " includes " + target);
            }
        }
    }
    EXPECT_GT(scanned, 100);
    for (const std::string& f : faults) ADD_FAILURE() << f;
}
