#include "progress/BallSkinSystemManager.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "progress/ManageStat.h"

namespace spindle {

namespace {

constexpr const char* kFirst = "sus_first";
constexpr const char* kPlayTotal = "sus_play_total";
constexpr const char* kComplete = "sus_complete";
constexpr const char* kGameOver = "sus_gameover";
constexpr const char* kLevelScoreBest = "sus_lvl_score_best";
constexpr const char* kRewarded = "ad_impr_rewarded";

// Owns its engine's tracker; systems go with their engine.
struct BallSkinSystemHolder : engine::EngineSystem {
    std::unique_ptr<BallSkinSystemManager> tracker;
};

// What one slot measures: the value shown as {0}, the target {1}, and the value the progress divides
// (the level slots measure completed levels, level - 1, but show the level itself).
struct Goal {
    const char* caption = nullptr;  // with {0} and {1}
    int shown = 0;
    int target = 1;
    int measured = 0;
};

std::string Fill(const char* caption, int shown, int target) {
    std::string out = caption;
    auto put = [&out](const std::string& mark, const std::string& value) {
        if (size_t at = out.find(mark); at != std::string::npos) out.replace(at, mark.size(), value);
    };
    put("{0}", std::to_string(shown));
    put("{1}", std::to_string(target));
    return out;
}

// The achievements of slots 1 to 11; slot 0 is always reached, 12 to 14 are the random skins.
bool GoalOf(int slot, Goal& g) {
    ManageStat* stat = ManageStat::Instance();
    const int best = stat->HighScorePlayPref();
    const int level = stat->LevelPlayPref();
    const int days = stat->DaysFromStart() + 1;  // the first day counts
    auto param = [stat](const char* key) { return stat->GetParamInt(key, 0); };
    switch (slot) {
        case 1:
            g = {"Score 200!\n{0}/{1}", best, 200, best};
            return true;
        case 2: {
            const int v = param(kLevelScoreBest);
            g = {"Score 100 in one game!\n{0}/{1}", v, 100, v};
            return true;
        }
        case 3:
            g = {"Score 500!\n{0}/{1}", best, 500, best};
            return true;
        case 4: {
            const int v = param(kPlayTotal);
            g = {"Play the game 50 times!\n{0}/{1}", v, 50, v};
            return true;
        }
        case 5:
            g = {"Complete 70 levels!\n{0}/{1}", level, 70, level - 1};
            return true;
        case 6: {
            const int v = param(kRewarded);
            g = {"Watch 10 videos by tapping Continue!\n{0}/{1}", v, 10, v};
            return true;
        }
        case 7:
            g = {"Play the game 3 days in a row!\n{0}/{1}", days, 3, days};
            return true;
        case 8:
            g = {"Complete 100 levels!\n{0}/{1}", level, 100, level - 1};
            return true;
        case 9:
            g = {"Score 800!\n{0}/{1}", best, 800, best};
            return true;
        case 10:
            g = {"Play the game 7 days in a row!\n{0}/{1}", days, 7, days};
            return true;
        case 11:
            g = {"Complete 150 levels!\n{0}/{1}", level, 150, level - 1};
            return true;
        default:
            return false;
    }
}

}  // namespace

BallSkinSystemManager* BallSkinSystemManager::Instance() {
    engine::Engine& e = engine::Engine::Current();
    auto& holder = e.System<BallSkinSystemHolder>();
    if (!holder.tracker) holder.tracker.reset(new BallSkinSystemManager());
    return holder.tracker.get();
}

BallSkinSystemManager* BallSkinSystemManager::Existing() {
    engine::Engine* e = engine::Engine::TryCurrent();
    auto* h = e ? e->GetSystem<BallSkinSystemHolder>() : nullptr;
    return h ? h->tracker.get() : nullptr;
}

BallSkinSystemManager::BallSkinSystemManager() {
    ManageStat* stat = ManageStat::Instance();
    if (stat->GetParamInt(kFirst, 0) != 0) return;
    stat->SetParam(kFirst, 1);
    // A player who had the game before the achievements came gets counters that fit their level.
    if (stat->DaysFromStart() >= 2) {
        const int level = stat->LevelPlayPref();
        stat->SetParam(kPlayTotal, static_cast<int>(static_cast<float>(level) * 1.2f));
        stat->SetParam(kComplete, level);
        stat->SetParam(kLevelScoreBest, level / 4);
    }
}

void BallSkinSystemManager::ScoreLvl(int ice) {
    score += ice;
}

void BallSkinSystemManager::RunEnded(const char* counter) {
    ManageStat* stat = ManageStat::Instance();
    if (score > stat->GetParamInt(kLevelScoreBest, 0)) stat->SetParam(kLevelScoreBest, score);
    score = 0;
    stat->ParamIncInt(kPlayTotal, 1);
    stat->ParamIncInt(counter, 1);
}

void BallSkinSystemManager::LvlFinished(int) {
    RunEnded(kComplete);
}

void BallSkinSystemManager::EndGame() {
    RunEnded(kGameOver);
}

float BallSkinSystemManager::ItemProgressGiven(int i) const {
    if (i == 0) return 1;
    Goal g;
    if (!GoalOf(i, g)) return 0;
    return static_cast<float>(g.measured) / static_cast<float>(g.target);
}

std::string BallSkinSystemManager::GivenItemProgress(int txt) const {
    if (txt >= 12 && txt <= 14) return "Use Random!";
    Goal g;
    if (!GoalOf(txt, g)) return "";
    return Fill(g.caption, g.shown, g.target);
}

}  // namespace spindle
