#pragma once
// Moves the ball. Untouched, it bounces in place on the lowest floor smashed so far, squashing and
// stretching, with a thud, a light haptic and the appearance's bounce reaction at the bottom of each
// hop. Held, it is driven straight down at constant speed through the floors the parts smash (they
// also lower its resting height). A wall stops it: fatal at once when nothing was smashed in this
// press, otherwise the ball rests on the wall and dies only if the finger stays down past a short
// grace time. Dying hands over to the round controller's crash sequence.
//
// Driven, it keeps its speed through every physics step: a contact the ball survives without a
// wall's word (the floor under it smashed in the same step) must not leave it creeping or stuck.
//
// It sits on the ball's root with the rigid body, the appearance (BallManager) and the effect runner.

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace engine {
class Rigidbody;
}

namespace spindle {

class BallEffectManager;
class BallManager;

class BallMovingManager : public engine::ComponentT<BallMovingManager> {
public:
    float step = 0.3f;      // resting point above the bounce floor: the floor is EndKillPos.y - step
    float speedAccess = 3;  // not used
    float pluSpeed = 6;     // not used
    float velSpeed = 6;     // downward speed while held, units per second

    // The lowest point reached, per axis.
    const engine::Vector3& EndKillPos() const { return endKillPos; }
    void EndKillPos(const engine::Vector3& value) { endKillPos = value; }

    // Game time since the current press began; -1 when not pressed.
    float TimeMove() const;
    // The wall grace time: TimeMove / 10 kept within [0.1, 0.12].
    float AntiWallTime() const;
    bool isMoved() const { return isMovePlus; }
    bool isStopped() const { return isStop; }
    // Per axis the lowest of the bounce floor, the last settle position and the body's position; the
    // camera follows its y.
    engine::Vector3 Pos() const;
    // The ball has died in this round (for tools and the state dump).
    bool isDead() const { return isKillBall; }

    // Press (true) and release (false).
    void BallMovingUp(bool isMove);
    // The ball met a wall while driven down outside fire mode.
    void SphereWall();
    // The ball dies: the crash sequence starts and the ball shatters.
    void SphereKill();
    // The initial state, bouncing on a floor at vPos.y.
    void Restyle(const engine::Vector3& vPos);
    void Reset() { Restyle(engine::Vector3::zero()); }

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

private:
    engine::Rigidbody* Body() const;
    BallManager* Look() const;

    bool isMovePlus = false;
    bool isStop = false;
    bool isClick = false;
    bool isKillBall = false;
    float isMovingOn = -1;
    float isWall = -1;
    engine::Ref<engine::Rigidbody> ballRigidbody;
    engine::Ref<BallEffectManager> ballEffect;
    float isJump = 0;
    float isJumpLast = 0;
    engine::Vector3 minPosition;
    engine::Vector3 endKillPos;
};

}  // namespace spindle
