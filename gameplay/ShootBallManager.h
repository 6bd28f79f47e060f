#pragma once
// The fire meter: smashing floors in quick succession fills it, it drains by itself over time, and
// when it reaches full the ball enters fire mode (walls smash like free parts, floors score
// double) until the meter has drained empty. It sits on the round controller's object, which
// feeds it one event per smashed floor, shows it on the fire ring and resets it when a round ends.

#include "platform/core/Component.h"

namespace spindle {

class ShootBallManager : public engine::ComponentT<ShootBallManager> {
public:
    int start = 5;                // floors of a streak before the meter begins to fill
    float fillAvailable = 0.05f;  // fill added per smashed floor
    float fillUnavailable = 0.3f;  // drain per second while filling
    float shootSpeed = 0.5f;      // drain per second in fire mode (a full meter lasts 2 s)

    // One smashed floor.
    void BreakOnclick();
    // Idle: empty, no streak, no fire.
    void Reset();
    float GiveFill() const { return fillShoot; }
    bool FireIsAcc() const { return isFireAcc; }
    bool FireIsOn() const { return isFire; }

    // Floors of the current streak.
    int streak() const { return killNo; }

    void Update() override;

private:
    int killNo = 0;
    float fillShoot = 0;
    bool isFireAcc = false;
    bool isFire = false;
};

}  // namespace spindle
