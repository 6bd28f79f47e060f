#include "gameplay/GameManager.h"

#include <algorithm>
#include <string>

#include "feedback/SoundsSystemManager.h"
#include "feedback/VibrationManager.h"
#include "gameplay/BackgroundColorManager.h"
#include "gameplay/BallManager.h"
#include "gameplay/BallMovingManager.h"
#include "gameplay/ColorSkinManger.h"
#include "gameplay/FigureShapeManager.h"
#include "gameplay/GameLog.h"
#include "gameplay/RoadManager.h"
#include "gameplay/ShootBallManager.h"
#include "gameplay/SkinMananger.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Input.h"
#include "progress/BallSkinSystemManager.h"
#include "progress/ManageStat.h"
#include "screens/GameUiManager.h"
#include "screens/InAppReviewManager.h"
#include "screens/MainPageManager.h"
#include "screens/WindManage.h"

namespace spindle {

namespace {

const engine::Color kRed{1, 0, 0, 1};
const engine::Color kWhite{1, 1, 1, 1};

const char* TrueFalse(bool b) {
    return b ? "True" : "False";
}

}  // namespace

std::optional<float> GameManager::BallDepth(std::string_view n) {
    auto any = [&](std::initializer_list<std::string_view> names) {
        return std::find(names.begin(), names.end(), n) != names.end();
    };
    if (any({"Figure_New_1_GG", "Figure_New_9_GG"})) return -0.2f;
    if (any({"Figure_New_7_GG", "Figure_New_10_GG", "Figure_New_11_GG", "Figure_New_14"})) return 0.0f;
    if (any({"Figure_New_8_GG"})) return -0.03f;
    if (any({"Figure_New_2", "Figure_New_3", "Figure_New_12_GG"})) return 0.1f;
    return std::nullopt;
}

engine::SceneObject* GameManager::BallObject() const {
    const BallMovingManager* motion = ballMoving.get();
    return motion ? motion->sceneObject() : nullptr;
}

GameUiManager* GameManager::Display() const {
    const MainPageManager* pages = uiPage.get();
    return pages ? pages->uiPage.get() : nullptr;
}

bool GameManager::WinTime() const {
    const GameUiManager* display = GameUiManager::Instance();
    return display && display->isWinTime;
}

int GameManager::LevelInPlay() {
    const GameManager* round = Instance();
    return round ? round->level() : ManageStat::Instance()->LevelPlayPref();
}

ShootBallManager* GameManager::fireMeter() const {
    return fireBall.get();
}

void GameManager::Awake() {
    if (const engine::SceneObject* ball = BallObject()) {
        posStart = ball->transform().position();
        ballObj = ball->GetComponent<BallManager>();
    }
    fireBall = GetComponent<ShootBallManager>();
}

void GameManager::Start() {
    if (InAppReviewManager* review = InAppReviewManager::Instance()) review->ShowReview();
    // A player who switched sound off hears nothing from the first frame of the next launch on.
    SoundsSystemManager::isSoundOff = engine::Prefs::GetInt("sfx_mute", 0) == 1;
    engine::Application::SetTargetFrameRate(60);
    Restart();
}

void GameManager::Restart() {
    // A fresh round. The pitch climbs back to 1 at the first physics step.
    if (GameUiManager* display = GameUiManager::Instance()) display->isWinTime = false;
    pitch = 0;
    noKill = 0;
    isContinue = false;
    isFinish = false;

    // The ball back at its start, bouncing, alive, without its fire look.
    engine::SceneObject* ball = BallObject();
    if (ball) ball->transform().SetPosition(posStart);
    if (BallMovingManager* motion = ballMoving.get()) motion->Reset();
    if (BallManager* look = ballObj.get()) {
        look->Restyle();
        look->ShootMode(false);
    }

    // The level's template, palette and tower.
    roundLevel = ManageStat::Instance()->LevelPlayPref();
    const int level = roundLevel;
    const FigureShapeManager* shapes = FigureShapeManager::Instance();
    engine::SceneObject* figure = shapes ? shapes->FigureShapeGet(level) : nullptr;
    const SkinMananger* skins = SkinMananger::Instance();
    const ColorSkinManger palette = skins ? skins->GiveScreen(level) : ColorSkinManger{};
    RoadManager* road = roadBuilderObj.get();
    no = road ? road->RoadMade(level, palette, figure) : 0;

    GameUiManager* display = Display();
    if (display) display->FireProgressVisible(false, kWhite);

    // The scene in the palette's colours.
    if (BackgroundColorManager* bg = bgSprite.get()) bg->SetColor(palette.col1, palette.col2);
    if (BallManager* look = ballObj.get()) look->ColorSet(palette.col4);
    if (display) display->SetImageColorSet(palette.col4);

    // The camera rig back at the origin.
    if (engine::SceneObject* rig = cameraFollow.get()) rig->transform().SetPosition(engine::Vector3::zero());

    // Some templates stand the ball deeper or shallower on their ring.
    const engine::SceneObject* shape = shapes ? shapes->FigureShapeGet(level) : nullptr;
    if (!shape || !ball) return;
    if (std::optional<float> z = BallDepth(shape->name())) {
        if (shape->name() == "Figure_New_1_GG" || shape->name() == "Figure_New_9_GG")
            engine::Log::Info("Enter The Main Shape");
        const engine::Vector3 here = transform().position();
        ball->transform().SetPosition({here.x, here.y, *z});
    }
}

void GameManager::OnPress(bool isClick) {
    if (isClick) {
        if (MainPageManager* pages = uiPage.get()) pages->ShowMainMenu(false);
        // A touch starts play as the menu's Play button does: the ball's contacts count from now on,
        // so the tower is smashed on the way down, not fallen through.
        if (BallManager* look = ballObj.get()) look->isValue = true;
    }
    if (BallMovingManager* motion = ballMoving.get()) motion->BallMovingUp(isClick);
}

void GameManager::BrickDie() {
    SoundsSystemManager::IsPitchPlay("Ball1", pitch, 0);
    VibrationManager::VibrateLight();
    ++noKill;
    pitch += 0.06f;

    ShootBallManager* meter = fireBall.get();
    const int points = meter && meter->FireIsOn() ? 2 : 1;
    ManageStat* stat = ManageStat::Instance();
    stat->cntScore += points;
    BallSkinSystemManager::Instance()->ScoreLvl(points);

    if (noKill + 4 == no) {
        if (GameUiManager* shown = GameUiManager::Instance()) shown->isWinTime = true;
        engine::Log::Info("Enter IsWn");
    }
    if (GameUiManager* display = Display())
        display->UiUpdate(no > 0 ? static_cast<float>(noKill) / static_cast<float>(no) : 0.0f,
                          stat->cntScore);
    LogInfo([&] { return std::to_string(noKill) + "--" + std::to_string(no); });

    if (RoadManager* road = roadBuilderObj.get()) road->UpdateVisible();
    if (meter) meter->BreakOnclick();

    // The ball's look follows the meter.
    if (BallManager* look = ballObj.get(); look && meter) {
        if (meter->FireIsOn() && !look->IsFireMode())
            look->ShootMode(true);
        else if (!meter->FireIsOn() && look->IsFireMode())
            look->ShootMode(false);
    }
}

void GameManager::GameComplete() {
    if (isFinish) return;
    isFinish = true;
    VibrationManager::VibrateMedium();
    SoundsSystemManager::IsPlay("LvlComplete", 0);
    ManageStat* stat = ManageStat::Instance();
    const int level = roundLevel;
    if (MainPageManager* pages = uiPage.get()) pages->ShowWin(level);
    // The win is kept at once: the next level is stored in the same save as the win's coins (paid
    // by the finish ring just now), so a quit, a kill or Home on the win card goes on from it. Until
    // Next builds that level, the page just won goes on reading this round's level.
    stat->LevelPlayPref(level + 1);
    if (ShootBallManager* meter = fireBall.get()) meter->Reset();
    stat->HighScorePlayPref(stat->cntScore);
    BallSkinSystemManager::Instance()->LvlFinished(level);
}

void GameManager::BallCresh() {
    StartCoroutine(AdVisibleForCresh());
}

engine::Coroutine GameManager::AdVisibleForCresh() {
    engine::SceneObject* overlay = nullptr;
    if (MainPageManager* pages = uiPage.get()) overlay = pages->loadingPage.get();
    if (overlay) overlay->SetActive(true);
    co_await engine::WaitForSeconds{1.5f};

    if (MainPageManager* pages = uiPage.get())
        if (engine::SceneObject* o = pages->loadingPage.get()) o->SetActive(false);
    // The advert front decides itself whether an interstitial is actually shown.
    RequestInterstitial();
    SoundsSystemManager::IsPlay("LvlFail", 0);
    VibrationManager::VibrateHeavy();

    ManageStat* stat = ManageStat::Instance();
    const bool canContinue = !isContinue && noKill > 10;
    if (MainPageManager* pages = uiPage.get()) pages->ShowGameOver(canContinue, stat->cntScore);
    if (ShootBallManager* meter = fireBall.get()) meter->Reset();
    stat->HighScorePlayPref(stat->cntScore);
    stat->cntScore = 0;
    BallSkinSystemManager::Instance()->EndGame();
}

void GameManager::Resume() {
    if (engine::SceneObject* page = backPage.get()) page->SetActive(false);
    isContinue = true;
    const engine::Vector3 top = roadBuilderObj ? roadBuilderObj->TopFigurePos() : engine::Vector3::zero();
    // The ball comes back where it died along the ring (its template's depth), at the height of the
    // highest floor still standing, and whole again: the shattered sphere's skin is switched back
    // on. The floor's own position lies on the tower's axis, inside the pipe: the ball would be
    // carried there and fall through every floor, so only its height is taken.
    BallMovingManager* motion = ballMoving.get();
    const engine::Vector3 died = motion ? motion->transform().position() : posStart;
    const engine::Vector3 at{died.x, top.y, died.z};
    if (motion) {
        motion->Restyle(at);
        if (engine::Rigidbody* body = motion->GetComponent<engine::Rigidbody>()) body->SetPosition(at);
    }
    if (BallManager* look = ballObj.get()) {
        look->Restyle();
        look->ChangeBallCover();
    }
}

void GameManager::AdVisible(bool isReward) {
    if (MainPageManager* pages = uiPage.get())
        pages->DebugOut(std::string("AD SHOWN: ") + TrueFalse(isReward));
    VibrationManager::VibrateMute(engine::Prefs::GetInt("vibro_mute", 0) == 1);
    SoundsSystemManager::isSoundOff = engine::Prefs::GetInt("sfx_mute", 0) == 1;
}

void GameManager::AdUnVisible(bool isReward) {
    if (MainPageManager* pages = uiPage.get())
        pages->DebugOut(std::string("AD HIDDEN: ") + TrueFalse(isReward));
    VibrationManager::VibrateMute(engine::Prefs::GetInt("vibro_mute", 0) == 1);
    SoundsSystemManager::isSoundOff = engine::Prefs::GetInt("sfx_mute", 0) == 1;
}

void GameManager::Quit() {
    engine::Application::Quit();
}

void GameManager::ExitButtonClick() {
    engine::Application::Quit();
}

void GameManager::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape))
        if (engine::SceneObject* page = backPage.get()) page->SetActive(true);

    const ShootBallManager* meter = fireBall.get();
    const bool fire = meter && meter->FireIsOn();
    if (GameUiManager* display = Display()) {
        display->targetAmount = meter ? meter->GiveFill() : 0.0f;
        if (fire)
            display->FireProgressVisible(true, kRed);
        else
            display->FireProgressVisible(meter && meter->FireIsAcc(), kWhite);
        display->FireWarningVisible(fire && meter->GiveFill() < 0.2f);
    }
    // The meter has drained: the fire look goes with it.
    if (BallManager* look = ballObj.get(); look && !fire && look->IsFireMode()) look->ShootMode(false);
}

void GameManager::FixedUpdate() {
    // The rig eases after the ball while three or more floors remain.
    if (noKill >= 0 && no - noKill > 2)
        if (engine::SceneObject* rig = cameraFollow.get()) {
            float target = 0;
            if (const BallMovingManager* motion = ballMoving.get()) target = motion->Pos().y;
            if (WinTime()) target += 2.5f;
            const engine::Vector3 c = rig->transform().position();
            rig->transform().SetPosition({0, c.y + (target - c.y) * 0.1f, c.z});
        }
    pitch = std::max(pitch - 0.011f, 1.0f);
}

}  // namespace spindle
