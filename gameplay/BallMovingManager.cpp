#include "gameplay/BallMovingManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "feedback/SoundsSystemManager.h"
#include "feedback/VibrationManager.h"
#include "gameplay/BallEffectManager.h"
#include "gameplay/BallManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/RigidBodyOnMoving.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"

namespace spindle {

namespace {

float Now() {
    return engine::Time::time();
}

}  // namespace

void BallMovingManager::Awake() {
    ballRigidbody = GetComponent<engine::Rigidbody>();
    ballEffect = GetComponent<BallEffectManager>();
}

engine::Rigidbody* BallMovingManager::Body() const {
    return ballRigidbody.get();
}

BallManager* BallMovingManager::Look() const {
    return GetComponent<BallManager>();
}

float BallMovingManager::TimeMove() const {
    return isMovingOn < 0 ? -1.0f : Now() - isMovingOn;
}

float BallMovingManager::AntiWallTime() const {
    return std::clamp(TimeMove() / 10.0f, 0.1f, 0.12f);
}

engine::Vector3 BallMovingManager::Pos() const {
    engine::Vector3 p = engine::Vector3::Min(endKillPos - engine::Vector3::up() * step, minPosition);
    if (const engine::Rigidbody* body = Body()) p = engine::Vector3::Min(p, body->position());
    return p;
}

void BallMovingManager::BallMovingUp(bool isMove) {
    engine::Log::Info(std::string("isMOve L: ") + (isMove ? "True" : "False"));
    isStop = false;
    isClick = isMove;
    if (isMove == isMovePlus) return;
    // A shattered ball stays where it died: a touch on it drives nothing (it would carry its pieces
    // down through the tower and meet a wall a second time, starting a second crash).
    if (isKillBall && isMove) return;
    isMovePlus = isMove;
    engine::Rigidbody* body = Body();
    if (isMove) {
        isMovingOn = Now();
        if (body) body->SetVelocity(engine::Vector3::down() * velSpeed);
        if (BallManager* look = Look()) look->CntKiller(0);
        return;
    }
    isMovingOn = -1;
    if (body) body->SetVelocity(engine::Vector3::zero());
    const engine::Vector3 p = endKillPos - engine::Vector3::up() * step;
    if (BallEffectManager* fx = ballEffect.get(); fx && !fx->ThisEffect())
        fx->EffectPlus(std::make_shared<RigidBodyOnMoving>(p, 0.1f, false));
    minPosition = p;
    isJump = Now() + 0.1f;  // the bounce starts again from the floor
}

void BallMovingManager::SphereWall() {
    if (engine::Rigidbody* body = Body()) body->SetVelocity(engine::Vector3::zero());
    const engine::Vector3 p = endKillPos - engine::Vector3::up() * step;
    minPosition = p;
    if (BallEffectManager* fx = ballEffect.get(); fx && !fx->ThisEffect())
        fx->EffectPlus(std::make_shared<RigidBodyOnMoving>(p, 0.02f, false));
    BallManager* look = Look();
    const int smashed = look ? look->CntKiller() : 0;
    engine::Log::Info("Move 3 : " + std::to_string(smashed));
    if (smashed < 1) {
        SphereKill();
        return;
    }
    // Something was smashed in this press: the ball rests on the wall for now.
    isMovePlus = false;
    isStop = true;
    isWall = Now();
    isJump = Now() + 0.02f;
}

void BallMovingManager::SphereKill() {
    isKillBall = true;
    if (GameManager* gm = GameManager::Instance()) gm->BallCresh();
    if (BallManager* look = Look()) look->BallKill();
    if (engine::Rigidbody* body = Body()) body->SetVelocity(engine::Vector3::zero());
}

void BallMovingManager::Restyle(const engine::Vector3& vPos) {
    isMovePlus = isStop = isClick = isKillBall = false;
    isMovingOn = -1;
    isWall = -1;
    isJump = Now();
    minPosition = vPos;
    isJumpLast = 0;
    endKillPos = vPos + engine::Vector3::up() * step;
    if (engine::Rigidbody* body = Body()) {
        body->SetPosition(engine::Vector3::zero());
        body->SetVelocity(engine::Vector3::zero());
    }
}

void BallMovingManager::FixedUpdate() {
    // A solid met in a step stops the body there (the physics leaves only the slide along its
    // surface); when that solid was the wall of a floor smashed in the same step, no wall contact
    // follows to stop or kill the ball, so the drive goes on at its own speed.
    if (!isMovePlus || isKillBall || isStop) return;
    if (engine::Rigidbody* body = Body()) body->SetVelocity(engine::Vector3::down() * velSpeed);
}

void BallMovingManager::Update() {
    if (isKillBall) return;
    const float now = Now();
    if (isStop) {
        // Held on after a wall contact: the grace is measured every frame.
        if (isClick && now - isWall > AntiWallTime()) SphereKill();
        return;
    }
    if (isClick || now < isJump) return;

    const float t = now - isJump;
    const float s = std::sin(6 * t);
    if (engine::Rigidbody* body = Body()) {
        const engine::Vector3 at = body->position();
        body->SetPosition({at.x, std::fabs(s) * 1.1f + endKillPos.y - step, at.z});
    }
    const float b = 0.15f * std::sin(12 * t);
    transform().SetLocalScale({1 + b, 1 - b, 1 + b});

    // Near the floor, once per hop.
    if (std::fabs(s) < 0.1f && now - isJumpLast > 0.2f) {
        isJumpLast = now;
        VibrationManager::VibrateLight();
        SoundsSystemManager::IsPlay("Ball_UpDown", 0);
        if (BallManager* look = Look()) look->BallOnJump();
    }
}

}  // namespace spindle
