#include "gameplay/GameManager.h"

#include <algorithm>

#include "gameplay/BackgroundColorManager.h"
#include "gameplay/ColorSkinManger.h"
#include "gameplay/FigureShapeManager.h"
#include "gameplay/RoadManager.h"
#include "gameplay/SkinMananger.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/ui/Input.h"
#include "progress/ManageStat.h"

namespace spindle {

// ---------------------------------------------------------------------------------------------
// The ball until its own components exist.
//
// The round needs the ball's object (its start position, placing it on top) and the height the
// camera follows. Both belong to the ball motion, `ballMoving`: its object is the ball, its Pos()
// is what the camera follows, and the round's restart also calls its Reset(), the appearance's
// Restyle() and ShootMode(false) (after placing the ball), and later the appearance's
// ColorSet(col4), the fire ring and the in-game display (whose isWinTime lifts the camera's target
// by 2.5). Until those components are in the scene the ball is the scene object named "Ball", and
// it stays where the round puts it.
// ---------------------------------------------------------------------------------------------

engine::SceneObject* GameManager::BallObject() const {
    return ballRoot.get();
}

float GameManager::BallFollowY() const {
    const engine::SceneObject* ball = BallObject();
    return ball ? ball->transform().position().y : 0.0f;
}

// ---------------------------------------------------------------------------------------------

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

void GameManager::Awake() {
    ballRoot = engine::FindObject("Ball");
    if (const engine::SceneObject* ball = BallObject()) posStart = ball->transform().position();
}

void GameManager::Start() {
    engine::Application::SetTargetFrameRate(60);
    Restart();
}

void GameManager::Restart() {
    // A fresh round. The pitch climbs back to 1 at the first physics step.
    pitch = 0;
    noKill = 0;
    isContinue = false;
    isFinish = false;

    // The ball back at its start (the ball motion and appearance reset here too; see above).
    engine::SceneObject* ball = BallObject();
    if (ball) ball->transform().SetPosition(posStart);

    // The level's template, palette and tower.
    const int level = ManageStat::Instance()->LevelPlayPref();
    const FigureShapeManager* shapes = FigureShapeManager::Instance();
    engine::SceneObject* figure = shapes ? shapes->FigureShapeGet(level) : nullptr;
    const SkinMananger* skins = SkinMananger::Instance();
    const ColorSkinManger palette = skins ? skins->GiveScreen(level) : ColorSkinManger{};
    RoadManager* road = roadBuilderObj.get();
    no = road ? road->RoadMade(level, palette, figure) : 0;

    // The scene in the palette's colours (the fire ring, the ball and the display join here).
    if (BackgroundColorManager* bg = bgSprite.get()) bg->SetColor(palette.col1, palette.col2);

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

void GameManager::Quit() {
    engine::Application::Quit();
}

void GameManager::ExitButtonClick() {
    engine::Application::Quit();
}

void GameManager::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape))
        if (engine::SceneObject* page = backPage.get()) page->SetActive(true);
}

void GameManager::FixedUpdate() {
    // The rig eases after the ball while three or more floors remain.
    if (noKill >= 0 && no - noKill > 2)
        if (engine::SceneObject* rig = cameraFollow.get()) {
            const float target = BallFollowY();
            const engine::Vector3 c = rig->transform().position();
            rig->transform().SetPosition({0, c.y + (target - c.y) * 0.1f, c.z});
        }
    pitch = std::max(pitch - 0.011f, 1.0f);
}

}  // namespace spindle
