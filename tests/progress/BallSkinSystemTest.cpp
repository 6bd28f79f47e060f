// The skin achievements on a real store: a level's best score and its caption, a game over with
// nothing scored, the achievement table's fixed slots, and the level slots' progress that lags the
// level shown.

#include <gtest/gtest.h>

#include "progress/BallSkinSystemManager.h"
#include "progress/ManageStat.h"
#include "tests/progress/ProgressTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

using progresstest::Launch;
using spindle::BallSkinSystemManager;
using spindle::ManageStat;

TEST(BallSkinSystem, ALevelScoreOverTheBestIsStoredAndSlotTwosCaptionShowsItAgainstItsTarget) {
    testsupport::TempDir dir;
    Launch run(dir.file("prefs.db"), {"2026-12-29T10:00:00", 100});
    ManageStat::Instance()->SetParam("sus_lvl_score_best", 100);
    BallSkinSystemManager* skins = BallSkinSystemManager::Instance();
    skins->ScoreLvl(118);
    skins->ScoreLvl(2);
    skins->LvlFinished(1);
    EXPECT_EQ(ManageStat::Instance()->GetParamInt("sus_lvl_score_best", 0), 120);
    EXPECT_EQ(skins->score, 0);
    EXPECT_FLOAT_EQ(skins->ItemProgressGiven(2), 1.2f);
    EXPECT_EQ(skins->GivenItemProgress(2), "Score 100 in one game!\n120/100");
    EXPECT_EQ(ManageStat::Instance()->GetParamInt("sus_complete", 0), 1);

    // A crash with nothing scored still counts as a run; the best stays.
    skins->EndGame();
    EXPECT_EQ(ManageStat::Instance()->GetParamInt("sus_play_total", 0), 2);
    EXPECT_EQ(ManageStat::Instance()->GetParamInt("sus_gameover", 0), 1);
    EXPECT_EQ(ManageStat::Instance()->GetParamInt("sus_lvl_score_best", 0), 120);
}

TEST(BallSkinSystem, FixedSlotsAndTheLevelSlotsThatShowTheLevelButMeasureWhatIsCompleted) {
    testsupport::TempDir dir;
    Launch run(dir.file("prefs.db"), {"2026-12-29T10:00:00", 100});
    ManageStat::Instance()->LevelPlayPref(70);
    const BallSkinSystemManager* skins = BallSkinSystemManager::Instance();
    struct Case {
        int slot;
        float progress;
        const char* caption;
    };
    for (const Case& c :
         {Case{0, 1, ""}, Case{5, 69.0f / 70, "Complete 70 levels!\n70/70"},
          Case{7, 1.0f / 3, "Play the game 3 days in a row!\n1/3"}, Case{12, 0, "Use Random!"},
          Case{14, 0, "Use Random!"}, Case{15, 0, ""}, Case{-1, 0, ""}}) {
        EXPECT_FLOAT_EQ(skins->ItemProgressGiven(c.slot), c.progress) << c.slot;
        EXPECT_EQ(skins->GivenItemProgress(c.slot), c.caption) << c.slot;
    }
}

}  // namespace
