#pragma once
// A player for the page tests: during a round it holds the finger down while the way under the ball
// is free and lets go before a wall, so a round runs to the finish (or, told to, it holds on
// regardless and crashes). It never touches the pages: the tests click those themselves.

#include <algorithm>
#include <array>
#include <cmath>

#include "gameplay/BallMovingManager.h"
#include "gameplay/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiSystem.h"
#include "screens/MainMenuManager.h"
#include "screens/MainPageManager.h"

namespace pagestest {

class SmashPlayer {
public:
    enum class Mode { Off, Finish, Crash };
    Mode mode = Mode::Off;

    // Once per frame, after the frame.
    void Step(engine::Engine& engine) {
        bool want = false;
        // Crashing, it holds on whatever is under the ball; when the ball rests on a wall (a press that
        // smashed something first only stops there) it lifts the finger for a frame and presses again,
        // and in fire mode (where walls smash too) it waits with the finger up until the fire is out.
        if (mode != Mode::Off && Playing())
            want = mode == Mode::Crash ? !Resting() && !OnFire() : KeepsGoing(engine.clock().deltaTime);
        const float y = Ball() ? Ball()->transform().position().y : 0;
        stillFrames = std::fabs(y - lastY) < 1e-6f ? stillFrames + 1 : 0;
        lastY = y;
        heldFrames = holding ? heldFrames + 1 : 0;
        if (want != holding) {
            engine.System<engine::UiSystem>().Queue(engine::InputEvent::Finger(want));
            holding = want;
        }
    }

    bool holding = false;

private:
    // Let go when a wall's top is nearer than this under the ball's collider: the ball stops before
    // it whatever the frame and physics steps do in between at 60 frames a second. Longer frames (a
    // window on a busy machine) carry the driven ball further before the player sees it again, so
    // twice the extra way it falls in such a frame is added.
    static constexpr float kWallGap = 0.34f;
    static constexpr float kDriveSpeed = 6;  // the ball's downward speed while held, units per second

    static engine::SceneObject* Ball() {
        const spindle::GameManager* round = spindle::GameManager::Instance();
        const spindle::BallMovingManager* ball = round ? round->ballMoving.get() : nullptr;
        return ball ? ball->sceneObject() : nullptr;
    }

    // A round in play: the menu, the overlay and the result pages are down and the ball is alive.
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

    // Under the ball's footprint (its centre and four points near its rim): in fire mode (the ball's
    // collider turns into a trigger) walls smash like the rest, so it holds on; otherwise it holds
    // while no wall is under it and, once down, until a wall comes near or the ball stops on one.
    bool KeepsGoing(double frameTime) const {
        engine::SceneObject* ball = Ball();
        auto* body = ball->GetComponent<engine::Rigidbody>();
        auto* collider = ball->GetComponent<engine::SphereCollider>();
        if (!body || !collider) return false;
        if (collider->isTrigger()) return true;
        const engine::Transform& t = collider->transform();
        const engine::Vector3 centre = t.TransformPoint(collider->center());
        const engine::Vector3 s = t.lossyScale();
        const float radius = collider->radius() * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        const float r = radius * 0.9f;
        const std::array<engine::Vector3, 5> samples{
            centre, centre + engine::Vector3(r, 0, 0), centre + engine::Vector3(-r, 0, 0),
            centre + engine::Vector3(0, 0, r), centre + engine::Vector3(0, 0, -r)};
        // Hits come nearest first: the part right under the ball, then what lies below it.
        const float late = std::max(0.0f, static_cast<float>(frameTime) - 1.0f / 60);
        const float gap = kWallGap + 2 * kDriveSpeed * late;
        bool blocked = false, wallNear = false;
        for (const engine::Vector3& from : samples) {
            bool first = true;
            for (const engine::RaycastHit& hit :
                 engine::Physics::RaycastAll(from, engine::Vector3::down(), 2.0f)) {
                if (!hit.collider || hit.rigidbody() == body) continue;  // the ball's own colliders
                const bool wall = !hit.collider->isTrigger() && hit.rigidbody();
                if (wall && hit.distance - radius < gap) blocked = wallNear = true;
                if (wall && first) blocked = true;
                first = false;
            }
        }
        if (holding) return !wallNear && !Resting();
        return !blocked;
    }

    // In fire mode the ball's own collider is a trigger: it passes through walls.
    static bool OnFire() {
        engine::SceneObject* ball = Ball();
        auto* collider = ball ? ball->GetComponent<engine::SphereCollider>() : nullptr;
        return collider && collider->isTrigger();
    }

    // Held, yet the ball has not moved for a few frames: it rests on something.
    bool Resting() const { return holding && heldFrames > 3 && stillFrames >= 3; }

    float lastY = 0;
    int stillFrames = 0;
    int heldFrames = 0;
};

}  // namespace pagestest
