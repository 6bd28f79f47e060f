/*
 * Compares the ball's death with the previous frame's to catch the moment of the crash, which
 * starts both the picture hold and the flash clock age_; the flash then runs on unscaled time.
 */
#include "screens/CrashFlashManager.h"

#include "gameplay/BallMovingManager.h"
#include "gameplay/GameManager.h"
#include "platform/core/Clock.h"
#include "platform/render/RenderSystem.h"

namespace spindle {

void CrashFlashManager::Update() {
    const GameManager* round = GameManager::Instance();
    const BallMovingManager* ball = round ? round->ballMoving.get() : nullptr;
    const bool dead = ball && ball->isDead();
    if (dead && !wasDead_) {
        if (engine::RenderSystem* renderer = engine::RenderSystem::Get()) renderer->HoldWorld(holdSeconds);
        age_ = 0;
    }
    wasDead_ = dead;
    engine::Image* f = flash.get();
    if (!f) return;
    if (age_ >= 0) age_ += engine::Time::unscaledDeltaTime();
    if (age_ >= flashSeconds) age_ = -1;
    f->sceneObject()->SetActive(age_ >= 0);
    if (age_ >= 0) {
        // Squaring the remaining share makes the flash drop fast and then linger: halfway through,
        // alpha is 0.8 * 0.25 = 0.2.
        const float left = 1 - age_ / flashSeconds;
        f->color.a = flashAlpha * left * left;
    }
}

}  // namespace spindle
