#include "scenes/InstallGame.h"

#include <nlohmann/json.hpp>

#include "ads/AdsDump.h"
#include "decals/DecalDotManager.h"
#include "gameplay/BallCoverManager.h"
#include "gameplay/BallManager.h"
#include "gameplay/BallMovingManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/RoadManager.h"
#include "gameplay/ShootBallManager.h"
#include "platform/app/StateDump.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "progress/ManageStat.h"
#include "progress/ProgressDump.h"
#include "scenes/AdsScene.h"
#include "scenes/DiagnosticsManager.h"
#include "scenes/LoadingScene.h"
#include "scenes/Pages.h"
#include "scenes/PlayScene.h"
#include "scenes/TowerReadout.h"
#include "screens/MetaDump.h"
#include "screens/PagesDump.h"

namespace spindle {

namespace {

// "round": the level and the state of the round in play; absent while no round controller exists.
void RoundDump(nlohmann::ordered_json& v) {
    const GameManager* gm = GameManager::Instance();
    if (!gm) return;
    const ManageStat* stat = ManageStat::Existing();
    v["level"] = gm->level();
    v["floors"] = gm->floors();
    v["smashed"] = gm->smashed();
    v["score"] = stat ? stat->cntScore : 0;
    v["stars"] = gm->cntStar;
    v["finished"] = gm->finished();
    v["continued"] = gm->continued();
    // The height of the highest floor still standing, where a continued ball bounces.
    if (const RoadManager* road = gm->roadBuilderObj.get()) v["top"] = road->TopFigurePos().y;
}

// "fire": the fire meter's fill, whether it is filling, whether fire mode is on.
void FireDump(nlohmann::ordered_json& v) {
    const GameManager* gm = GameManager::Instance();
    const ShootBallManager* meter = gm ? gm->fireMeter() : nullptr;
    if (!meter) return;
    v["fill"] = meter->GiveFill();
    v["filling"] = meter->FireIsAcc();
    v["on"] = meter->FireIsOn();
}

// The sphere or skin a player sees is drawn: the cover's object is active and renders.
bool BallVisible(const GameManager& gm) {
    const BallManager* look = gm.ballObj.get();
    const BallCoverManager* cover = look ? look->ballCover.get() : nullptr;
    const engine::SceneObject* sphere = cover ? cover->sphereObj.get() : nullptr;
    if (!sphere || !sphere->activeInHierarchy()) return false;
    for (const engine::MeshRenderer* r : sphere->GetComponentsInChildren<engine::MeshRenderer>())
        if (r->isActiveAndEnabled()) return true;
    return false;
}

// "ball": its height, and whether it is dead, resting on a wall, or driven down.
void BallDump(nlohmann::ordered_json& v) {
    const GameManager* gm = GameManager::Instance();
    const BallMovingManager* ball = gm ? gm->ballMoving.get() : nullptr;
    if (!ball) return;
    v["y"] = ball->transform().position().y;
    v["dead"] = ball->isDead();
    v["stopped"] = ball->isStopped();
    v["driven"] = ball->isMoved();
    v["visible"] = BallVisible(*gm);
}

// "splats": the paint splats in the scene.
void SplatDump(nlohmann::ordered_json& v) {
    if (!GameManager::Instance()) return;
    v = engine::Engine::Current().FindComponents<DecalDotManager>(true).size();
}

}  // namespace

void InstallGame(engine::AppContext& ctx) {
    // The loading scene first: the application opens on it.
    ctx.engine.RegisterScene("Loading", BuildLoadingScene);
    ctx.engine.RegisterScene("Play", BuildPlayScene);
    ctx.engine.RegisterScene("Diagnostics", BuildDiagnosticsScene);

    RegisterProgressDump(ctx.dump);
    ctx.dump.Register("round", RoundDump);
    ctx.dump.Register("fire", FireDump);
    ctx.dump.Register("ball", BallDump);
    ctx.dump.Register("splats", SplatDump);
    // The pages read the command line's --debug-console when the scene is built.
    PagesSetup::debugConsole = ctx.options.debugConsole;
    AdsSetup::configUrl = ctx.options.adsConfig;
    RegisterPagesDump(ctx.dump);
    RegisterMetaDump(ctx.dump);
    ctx.tower = ReadTower;
    RegisterAdsDump(ctx.dump);
}

}  // namespace spindle
