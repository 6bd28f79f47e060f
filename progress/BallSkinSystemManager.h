#pragma once
// The skin achievements: the counters that the shop's achievement skins are earned with (runs played,
// levels completed, game overs, the best score within one level), kept in the preference store, and
// for each shop slot how far the player is toward its achievement and what its caption reads.
// Nothing is announced when an achievement is reached: the shop asks when it opens.
//
// A plain object, made on the first Instance() read (the first smashed part, level end or shop query
// of a run) and kept for its engine's life, like the statistics service it stores through.

#include <string>

namespace spindle {

class BallSkinSystemManager {
public:
    // The running engine's tracker, made (and initialised) on the first read.
    static BallSkinSystemManager* Instance();
    // The running engine's tracker when it has been made, without making it (for the state dump).
    static BallSkinSystemManager* Existing();

    // The score gathered in the level in play, since the last level end or game over. Not stored:
    // a level left half-way counts for nothing.
    int score = 0;

    // score += ice: 1 per smashed part, 2 in fire mode.
    void ScoreLvl(int ice);
    // A level was completed (`lvl` is the level number, kept for the callers' sake).
    void LvlFinished(int lvl);
    // A run ended in a crash.
    void EndGame();

    // Progress toward the achievement of shop slot `i`: 1 or more means reached (not clamped).
    float ItemProgressGiven(int i) const;
    // The caption of slot `txt`'s achievement, "Score 200!\n57/200" and the like; empty for slot 0
    // and for slots without an achievement.
    std::string GivenItemProgress(int txt) const;

    // A stored counter ("sus_play_total", "ad_impr_rewarded", ...) as the achievements read it: the
    // counters only ever count up from 0, so a value below 0 is damage, read as 0 with one warning.
    static int Counter(const char* key);

    BallSkinSystemManager(const BallSkinSystemManager&) = delete;
    BallSkinSystemManager& operator=(const BallSkinSystemManager&) = delete;
    ~BallSkinSystemManager() = default;

private:
    BallSkinSystemManager();
    // The end of a run: the best level score, then the total and the run's own counter.
    void RunEnded(const char* counter);
};

}  // namespace spindle
