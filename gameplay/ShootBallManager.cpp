#include "gameplay/ShootBallManager.h"

#include <algorithm>

#include "platform/core/Clock.h"

namespace spindle {

void ShootBallManager::BreakOnclick() {
    ++killNo;
    if (!isFireAcc) {
        // Idle until the streak passes `start`; fire mode itself gains nothing from more floors.
        if (killNo <= start || isFire) return;
        isFireAcc = true;
        fillShoot += fillAvailable;  // the floor that starts the filling counts twice
    }
    const float a = fillShoot + fillAvailable;
    if (a >= 1) {
        isFireAcc = false;
        isFire = true;
    }
    fillShoot = std::clamp(a, 0.0f, 1.0f);
}

void ShootBallManager::Reset() {
    isFireAcc = false;
    isFire = false;
    killNo = 0;
    fillShoot = 0;
}

void ShootBallManager::Update() {
    if (fillShoot <= 0) return;
    const float left = fillShoot - engine::Time::deltaTime() * (isFire ? shootSpeed : fillUnavailable);
    if (left <= 0) {
        // Drained: the streak ends with it.
        killNo = 0;
        isFireAcc = false;
        isFire = false;
    }
    fillShoot = std::clamp(left, 0.0f, 1.0f);
}

}  // namespace spindle
