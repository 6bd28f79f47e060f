#include "scenes/InstallGame.h"

#include <nlohmann/json.hpp>

#include "gameplay/GameManager.h"
#include "platform/app/StateDump.h"
#include "platform/core/Engine.h"
#include "progress/ManageStat.h"
#include "progress/ProgressDump.h"
#include "scenes/LoadingScene.h"
#include "scenes/PlayScene.h"

namespace spindle {

namespace {

// "round": the level and the state of the round in play; absent while no round controller exists.
void RoundDump(nlohmann::ordered_json& v) {
    const GameManager* gm = GameManager::Instance();
    if (!gm) return;
    const ManageStat* stat = ManageStat::Existing();
    v["level"] = stat ? stat->LevelPlayPref() : 1;
    v["floors"] = gm->floors();
    v["smashed"] = gm->smashed();
    v["score"] = stat ? stat->cntScore : 0;
    v["stars"] = gm->cntStar;
    v["finished"] = gm->finished();
    v["continued"] = gm->continued();
}

}  // namespace

void InstallGame(engine::AppContext& ctx) {
    // The loading scene first: the application opens on it.
    ctx.engine.RegisterScene("Loading", BuildLoadingScene);
    ctx.engine.RegisterScene("Play", BuildPlayScene);

    RegisterProgressDump(ctx.dump);
    ctx.dump.Register("round", RoundDump);
}

}  // namespace spindle
