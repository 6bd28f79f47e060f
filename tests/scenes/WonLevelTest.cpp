// A won level is kept the moment it is won: whatever the player does on the level-complete card
// (quit, a kill, Home, Next), the next round, and the next launch, play the level after it, with
// the win's coins. The real binary, headless, from a fresh data directory: the game's own player
// wins level 1, then the script leaves the card one way or another.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/AdsConfig.h"
#include "tests/support/GameRun.h"
#include "tests/support/ShippedScene.h"
#include "tests/support/TempDir.h"

namespace {

using nlohmann::json;

struct Leaving {
    const char* name;
    std::string script;  // on the card; a "DUMP" there is the state it leads to
};

TEST(WonLevel, IsKeptHoweverThePlayerLeavesTheLevelCompleteCard) {
    const std::vector<std::string> flags{"--scene", "Play",         "--seed",
                                         "1",       "--ads-config", testsupport::UnfilledAdsUrl()};
    for (const Leaving& leaving : {Leaving{"quit", "quit\n"}, Leaving{"kill", "kill\n"},
                                   Leaving{"home", "click HomeButton\nwait 0.6\nDUMP\nquit\n"},
                                   Leaving{"next", "click NextButton\nwait 0.6\nDUMP\nquit\n"}}) {
        SCOPED_TRACE(leaving.name);
        testsupport::TempDir dir;
        std::vector<std::string> play = flags;
        play.push_back("--autoplay");
        const testsupport::GameRun won = testsupport::RunGame(dir, "wait 6\nDUMP\n" + leaving.script, play);
        ASSERT_GE(won.dumps.size(), 1u);

        // The card of level 1, and the store already at level 2 with the round's stars paid in.
        const json& card = won.dumps[0];
        ASSERT_EQ(card["pages"]["GameWin"], true);
        const int stars = card["round"]["stars"];
        EXPECT_EQ(card["labels"]["caption"], "Level 1\nCOMPLETED!");
        EXPECT_EQ(card["round"]["level"], 1);
        EXPECT_EQ(card["labels"]["level"], "1");
        EXPECT_EQ(card["labels"]["next"], "2");
        EXPECT_EQ(card["prefs"]["curr_level"], 2);
        EXPECT_EQ(card["prefs"]["TALU_COINS"], testsupport::ShippedInitialCoins() + stars);

        // Home and Next build level 2: the win stepped up once, and Next adds nothing.
        if (won.dumps.size() > 1) {
            const json& built = won.dumps[1];
            EXPECT_EQ(built["pages"]["MainMenu"], true);
            EXPECT_EQ(built["round"]["level"], 2);
            EXPECT_EQ(built["round"]["smashed"], 0);
            EXPECT_EQ(built["labels"]["level"], "2");
            EXPECT_EQ(built["prefs"]["curr_level"], 2);
        }

        // The next launch, from what the run left on the disk.
        const testsupport::GameRun again = testsupport::RunGame(dir, "wait 1\nDUMP\nquit\n", flags);
        ASSERT_EQ(again.dumps.size(), 1u);
        EXPECT_EQ(again.dumps[0]["round"]["level"], 2);
        EXPECT_EQ(again.dumps[0]["labels"]["level"], "2");
        EXPECT_EQ(again.dumps[0]["coins"], testsupport::ShippedInitialCoins() + stars);
    }
}

}  // namespace
