/*
 * Runs a small sequence whose step is kept in the store: 0 leads to the hold hint, 1 plus a crash
 * leads to the tip, 2 ends it. Update first notes crashes, then either animates or dismisses a
 * visible hint, or checks whether the next one may appear. Show and Hide only switch objects;
 * Update moves the stored step on.
 */
#include "screens/HoldHintManager.h"

#include <cmath>

#include "gameplay/BallMovingManager.h"
#include "gameplay/GameManager.h"
#include "platform/core/Clock.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UiSystem.h"
#include "screens/MainMenuManager.h"

namespace spindle {

void HoldHintManager::Start() {
    // Read once, before Update writes the key: later in this launch the key exists, yet the tip
    // must still be able to appear.
    firstLaunch_ = !engine::Prefs::HasKey(kKey);
    Hide();
}

void HoldHintManager::Update() {
    const GameManager* round = GameManager::Instance();
    const BallMovingManager* ball = round ? round->ballMoving.get() : nullptr;
    const bool dead = ball && ball->isDead();
    // A crash counts only on the frame it happens and only once the hold hint has been shown. This
    // stands before the early returns so that a crash is noted even while the hint is up.
    if (dead && !wasDead_ && engine::Prefs::GetInt(kKey, 0) == 1) crashed_ = true;
    wasDead_ = dead;

    engine::SceneObject* shown = hint.get();
    if (!shown || !firstLaunch_) return;
    if (shown->activeSelf()) {
        // The first press that reaches the round takes it away; so does the round ending.
        if (engine::UiSystem::Get().playAreaPressed() || dead || (round && round->finished())) {
            Hide();
            return;
        }
        age_ += engine::Time::unscaledDeltaTime();
        // The hand presses the screen, a beat a second; the caption breathes with it.
        const float beat = 0.5f + 0.5f * std::sin(age_ * 2 * 3.14159265f);
        // beat swings between 0 and 1, so the hand shrinks to 0.9 of its size while the caption
        // grows to 1.04.
        if (engine::Image* h = hand.get()) {
            const float s = 1 - 0.1f * beat;
            h->transform().SetLocalScale({s, s, 1});
        }
        if (engine::Text* c = caption.get()) {
            const float s = 1 + 0.04f * beat;
            c->transform().SetLocalScale({s, s, 1});
        }
        return;
    }
    // Up only while the round is in play and nothing but the display is over it.
    const MainMenuManager* menu = MainMenuManager::Instance();
    // A missing menu counts as not in play, and a single smashed floor rules the hint out until a
    // round with none smashed.
    const bool inPlay = round && ball && !dead && !round->finished() && menu && !menu->IsVisible() &&
                        ball->TimeMove() < 0 && round->smashed() == 0;
    if (!inPlay) return;
    const int step = engine::Prefs::GetInt(kKey, 0);
    if (step == 0) {
        Show(false);
        engine::Prefs::SetInt(kKey, 1);
        // Saved as soon as the hint is up, so closing the game here does not bring it back at the
        // next launch.
        engine::Prefs::Save();
    } else if (step == 1 && crashed_ && !tipShown_) {
        tipShown_ = true;
        Show(true);
        engine::Prefs::SetInt(kKey, 2);
        engine::Prefs::Save();
    }
}

// Hand and warning sign share one hint object, so exactly one of them is switched on. Resetting
// age_ starts the beat afresh for each hint.
void HoldHintManager::Show(bool tip) {
    age_ = 0;
    if (engine::Image* h = hand.get()) h->sceneObject()->SetActive(!tip);
    if (engine::Image* w = warning.get()) w->sceneObject()->SetActive(tip);
    if (engine::Text* c = caption.get()) c->text = tip ? kLetGo : kHold;
    if (engine::SceneObject* o = hint.get()) o->SetActive(true);
}

void HoldHintManager::Hide() {
    if (engine::SceneObject* o = hint.get()) o->SetActive(false);
}

}  // namespace spindle
