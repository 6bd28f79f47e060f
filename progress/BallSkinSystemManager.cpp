#include "progress/BallSkinSystemManager.h"

#include <climits>
#include <iterator>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/OutsideValue.h"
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

// What a slot's achievement counts.
enum class Count { BestScore, LevelScoreBest, PlayTotal, Level, Rewarded, Days };

struct Goal {
    const char* caption;  // with {0}, the count, and {1}, the target
    Count count;
    int target;
};

// The achievements of slots 1 to 11; slot 0 is always reached, 12 to 14 are the random skins.
constexpr Goal kGoals[] = {
    {"Score 200!\n{0}/{1}", Count::BestScore, 200},
    {"Score 100 in one game!\n{0}/{1}", Count::LevelScoreBest, 100},
    {"Score 500!\n{0}/{1}", Count::BestScore, 500},
    {"Play the game 50 times!\n{0}/{1}", Count::PlayTotal, 50},
    {"Complete 70 levels!\n{0}/{1}", Count::Level, 70},
    {"Watch 10 videos by tapping Continue!\n{0}/{1}", Count::Rewarded, 10},
    {"Play the game 3 days in a row!\n{0}/{1}", Count::Days, 3},
    {"Complete 100 levels!\n{0}/{1}", Count::Level, 100},
    {"Score 800!\n{0}/{1}", Count::BestScore, 800},
    {"Play the game 7 days in a row!\n{0}/{1}", Count::Days, 7},
    {"Complete 150 levels!\n{0}/{1}", Count::Level, 150},
};

const Goal* GoalOf(int slot) {
    constexpr int kFirstGoal = 1;
    const int at = slot - kFirstGoal;
    return at >= 0 && at < static_cast<int>(std::size(kGoals)) ? &kGoals[at] : nullptr;
}

// The count a caption shows.
int Shown(Count count) {
    ManageStat* stat = ManageStat::Instance();
    switch (count) {
        case Count::BestScore:
            return stat->HighScorePlayPref();
        case Count::LevelScoreBest:
            return BallSkinSystemManager::Counter(kLevelScoreBest);
        case Count::PlayTotal:
            return BallSkinSystemManager::Counter(kPlayTotal);
        case Count::Level:
            return stat->LevelPlayPref();
        case Count::Rewarded:
            return BallSkinSystemManager::Counter(kRewarded);
        case Count::Days:
            return stat->DaysFromStart() + 1;  // the first day counts
    }
    return 0;
}

// The count the progress divides: the level slots measure the levels completed, one fewer than the
// level shown, so level 70 reads 70/70 but opens the slot only at 71.
int Measured(Count count) {
    const int shown = Shown(count);
    return count == Count::Level ? shown - 1 : shown;
}

std::string Fill(const char* caption, int shown, int target) {
    std::string out = caption;
    auto put = [&out](const std::string& mark, const std::string& value) {
        if (size_t at = out.find(mark); at != std::string::npos) out.replace(at, mark.size(), value);
    };
    put("{0}", std::to_string(shown));
    put("{1}", std::to_string(target));
    return out;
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

int BallSkinSystemManager::Counter(const char* key) {
    return engine::OutsideValue::ClampInt("preference store", key,
                                          ManageStat::Instance()->GetParamInt(key, 0), 0, INT_MAX);
}

void BallSkinSystemManager::RunEnded(const char* counter) {
    ManageStat* stat = ManageStat::Instance();
    if (score > Counter(kLevelScoreBest)) stat->SetParam(kLevelScoreBest, score);
    score = 0;
    // One more on each counter as read, saved at once (a damaged one counts on from 0).
    for (const char* key : {kPlayTotal, counter})
        stat->SetParam(key, engine::OutsideValue::SaturatingAdd(Counter(key), 1));
}

void BallSkinSystemManager::LvlFinished(int) {
    RunEnded(kComplete);
}

void BallSkinSystemManager::EndGame() {
    RunEnded(kGameOver);
}

float BallSkinSystemManager::ItemProgressGiven(int i) const {
    if (i == 0) return 1;
    const Goal* g = GoalOf(i);
    return g ? static_cast<float>(Measured(g->count)) / static_cast<float>(g->target) : 0;
}

std::string BallSkinSystemManager::GivenItemProgress(int txt) const {
    if (txt >= 12 && txt <= 14) return "Use Random!";
    const Goal* g = GoalOf(txt);
    return g ? Fill(g->caption, Shown(g->count), g->target) : "";
}

}  // namespace spindle
