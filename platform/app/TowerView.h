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

#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

// The floors and parts are read from their objects when first asked for, as a reader looks at a
// few floors of those it is given, and at their walls only: a view is read in the frame it was
// filled in, while the objects it names stand as they were.
struct TowerPart {
    TowerPart() = default;
    TowerPart(float half, bool isWall, const Transform* floor, const Quaternion& own)
        : halfWidth(half), wall(isWall), floor_(floor), ownTurn_(own) {}

    float halfWidth = 0;  // half its span
    bool wall = false;    // a wall: it stops the driven ball, and kills it outside fire mode

    // The middle of the part: its local y runs out along it.
    float angle() const {
        if (!angleKnown_) {
            const Vector3 middle = (floor_->rotation() * ownTurn_).normalized() * Vector3::up();
            angle_ = std::atan2(middle.x, middle.z);
            angleKnown_ = true;
        }
        return angle_;
    }

private:
    const Transform* floor_ = nullptr;
    Quaternion ownTurn_;  // its turn on the floor
    mutable float angle_ = 0;
    mutable bool angleKnown_ = false;
};

struct TowerFloor {
    int index = 0;  // the floor's number from the top of its tower, fixed while the round lasts
    const Transform* transform = nullptr;
    std::vector<TowerPart> parts;

    // World height of its top surface.
    float top() const {
        if (!topKnown_) {
            top_ = transform->position().y;
            topKnown_ = true;
        }
        return top_;
    }
    void Forget() { topKnown_ = false; }

private:
    mutable float top_ = 0;
    mutable bool topKnown_ = false;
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
