/*
 * Chooses the look from the ball's state when the overlay is enabled, then polls it every frame. A
 * veil can turn into the crash look while it is up, but the way back is only through the next
 * enable.
 */
#include "screens/LoadingLookManager.h"

#include "gameplay/BallManager.h"
#include "gameplay/BallMovingManager.h"
#include "gameplay/GameManager.h"
#include "platform/core/Clock.h"
#include "platform/math/Mathf.h"

namespace spindle {

namespace {

// Only a crash puts the overlay up over a dead ball: the gates run from the menu.
bool BallDown() {
    const BallManager* look = BallManager::Instance();
    const GameManager* round = GameManager::Instance();
    const BallMovingManager* motion = round ? round->ballMoving.get() : nullptr;
    // Either flag is enough, and a missing manager counts as not down.
    return (look && look->IsKilled()) || (motion && motion->isDead());
}

}  // namespace

void LoadingLookManager::Apply(bool crash) {
    crash_ = crash;
    age_ = 0;
    if (engine::SceneObject* o = veil.get()) o->SetActive(!crash_);
    if (engine::SceneObject* o = spinner.get()) o->SetActive(!crash_);
    if (engine::Image* d = darkening.get()) {
        d->sceneObject()->SetActive(crash_);
        d->color.a = 0;
    }
}

void LoadingLookManager::OnEnable() {
    Apply(BallDown());
}

void LoadingLookManager::Update() {
    if (!crash_ && BallDown()) Apply(true);
    if (!crash_) return;
    // Unscaled time keeps the fade running even if the game's time scale is zero.
    age_ += engine::Time::unscaledDeltaTime();
    const float t = engine::Mathf::Clamp01(age_ / darkSeconds);
    // Eases out: with the defaults, 0.25 s gives t = 0.5 and alpha 0.7 * 0.5 * 1.5 = 0.525, then
    // 0.7 at the end.
    if (engine::Image* d = darkening.get()) d->color.a = darkAlpha * t * (2 - t);
}

}  // namespace spindle
