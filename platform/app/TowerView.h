#pragma once
// What the game shows a self-playing tool about the round in play: the ball, how the tower turns,
// and the standing floors under the ball as rings of parts by angle. The game fills it in (the
// engine layer knows nothing of floors or walls); the autoplayer decides from it alone.
//
// Angles are radians about the tower's vertical axis, measured from +z toward +x, the sense in
// which a positive turn about y carries them, so a part at angle a now stands at a + spin * t after
// t seconds.

#include <cmath>
#include <functional>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

struct TowerPart {
    TowerPart() = default;
    TowerPart(float half, bool isWall, const Quaternion& floor, const Quaternion& own)
        : halfWidth(half), wall(isWall), floorTurn(floor), ownTurn(own) {}

    float halfWidth = 0;  // half its span
    bool wall = false;    // a wall: it stops the driven ball, and kills it outside fire mode
    // Its floor's world turn and its own turn on the floor: its local y runs out along its middle.
    Quaternion floorTurn, ownTurn;

    // The middle of the part, worked out when first asked for: a reader looks at a few floors of
    // those it is given, and at their walls only.
    float angle() const {
        if (!angleKnown_) {
            const Vector3 middle = (floorTurn * ownTurn).normalized() * Vector3::up();
            angle_ = std::atan2(middle.x, middle.z);
            angleKnown_ = true;
        }
        return angle_;
    }

private:
    mutable float angle_ = 0;
    mutable bool angleKnown_ = false;
};

struct TowerFloor {
    int index = 0;  // the floor's number from the top of its tower, fixed while the round lasts
    float top = 0;  // world height of its top surface
    std::vector<TowerPart> parts;
};

struct TowerView {
    // The round.
    int smashed = 0;  // floors smashed so far
    bool finished = false;
    // The ball.
    bool dead = false;
    bool stopped = false;     // resting on a wall it met while driven
    bool driven = false;      // being driven down
    Vector3 ballPosition;     // its root
    float ballBottom = 0;     // world height of the lowest point of its collider
    float ballAngle = 0;      // where it stands about the tower's axis
    float ballHalfWidth = 0;  // half the angle its collider covers there
    float speed = 0;          // how fast it is driven down, units a second
    bool fire = false;        // fire mode: walls smash like free parts
    float fireLeft = 0;       // seconds of fire mode left if nothing more is smashed
    // The tower.
    float spin = 0;                  // radians a second the tower turns
    std::vector<TowerFloor> floors;  // standing floors under the ball, top first
    bool hasFinish = false;          // the finish ring stands under them
    float finishTop = 0;             // its world height
};

// Fills `view` with at most `floors` floors under the ball; false while there is no round.
using TowerReader = std::function<bool(int floors, TowerView& view)>;

}  // namespace engine
