#pragma once
// A player for the page tests: during a round it holds the finger down while the part under the ball
// is free and lets go as soon as a wall is under it, so a round runs to the finish (or, told to, it
// holds on regardless and crashes). It never touches the pages: the tests click those themselves.

#include <cmath>

#include "gameplay/BallMovingManager.h"
#include "gameplay/FigurePartManager.h"
#include "gameplay/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiSystem.h"
#include "screens/MainPageManager.h"
#include "screens/MainMenuManager.h"

namespace pagestest {

class SmashPlayer {
public:
    enum class Mode { Off, Finish, Crash };
    Mode mode = Mode::Off;

    // Once per frame, after the frame.
    void Step(engine::Engine& engine) {
        const bool want = mode != Mode::Off && Playing() && (mode == Mode::Crash || WayDownIsFree());
        if (want != holding) {
            engine.System<engine::UiSystem>().Queue(engine::InputEvent::Finger(want));
            holding = want;
        }
    }

    bool holding = false;

private:
    // A round in play: the menu and the result pages are down and the ball is alive.
    static bool Playing() {
        const spindle::GameManager* round = spindle::GameManager::Instance();
        const spindle::MainMenuManager* menu = spindle::MainMenuManager::Instance();
        const spindle::BallMovingManager* ball = round ? round->ballMoving.get() : nullptr;
        if (!round || !ball || round->finished() || ball->isDead()) return false;
        if (menu && menu->IsVisible()) return false;
        const spindle::MainPageManager* pages = spindle::MainPageManager::Instance();
        if (pages && pages->loadingPage.get() && pages->loadingPage->activeSelf()) return false;
        return true;
    }

    // The nearest part below the ball (now, and where the turning tower brings it a moment later)
    // is no wall.
    static bool WayDownIsFree() {
        const spindle::GameManager* round = spindle::GameManager::Instance();
        const engine::Vector3 at = round->ballMoving->transform().position();
        for (float ahead : {0.0f, 0.06f, -0.06f})
            if (WallBelow({at.x + ahead, at.y + 0.3f, at.z})) return false;
        return true;
    }

    static bool WallBelow(const engine::Vector3& from) {
        for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(from, engine::Vector3::down(), 0.8f)) {
            const engine::SceneObject* o = hit.sceneObject();
            const auto* part = o ? o->GetComponentInParent<spindle::FigurePartManager>() : nullptr;
            if (part) return part->IsWall();
        }
        return false;
    }
};

}  // namespace pagestest
