/*
 * Turns changes in the score, the smashed count and the fire state into short label animations.
 * Each frame Update compares the new readings with those kept from the frame before, starts a
 * label on a change, then ages and draws whatever is running. While a result page is visible it
 * hides the labels but keeps the score and smashed readings current, so what happens under the
 * page sets off no cheer afterwards.
 */
#include "screens/RoundCheerManager.h"

#include <algorithm>
#include <cmath>

#include "gameplay/BallMovingManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/ShootBallManager.h"
#include "platform/core/Clock.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/RectTransform.h"
#include "progress/ManageStat.h"
#include "screens/GameOverPage.h"
#include "screens/GameWinPage.h"
#include "screens/MainPageManager.h"

namespace spindle {

namespace {

// A text's outline and shadow carry their own alpha and would stay behind if only the main colour
// faded. The shadow keeps 0.45 of the label's alpha: at 0.5 it gets 0.225.
void SetAlpha(engine::Graphic& g, float a) {
    g.color.a = a;
    if (auto* t = dynamic_cast<engine::Text*>(&g)) {
        t->outlineColor.a = a;
        t->shadowColor.a = 0.45f * a;
    }
}

}  // namespace

void RoundCheerManager::Animate(engine::Text& label, float age, float life, float from, float grow,
                                float fade) {
    const float t = engine::Mathf::Clamp01(age / std::max(0.01f, grow)), u = t - 1;
    // The curve starts at 0, ends at 1 and passes 1 on the way: at t = 0.5, u is -0.5 and ease is
    // 1 - 0.3375 + 0.425 = 1.0875. A label growing from 0.4 therefore swells a little past full
    // size, and one shrinking from 1.6 dips a little below it, before settling.
    const float ease = 1 + 2.7f * u * u * u + 1.7f * u * u;
    const float s = from + (1 - from) * ease;
    label.transform().SetLocalScale({s, s, 1});
    // The clamp holds alpha at 1 until `fade` seconds are left. With a life of 0.7 and a fade of
    // 0.3 it starts to fall at age 0.4 and is at half by 0.55.
    SetAlpha(label, engine::Mathf::Clamp01((life - age) / std::max(0.01f, fade)));
}

void RoundCheerManager::StartPop(int points) {
    // Also keeps the modulo below from dividing by zero.
    if (pops.empty()) return;
    const GameManager* round = GameManager::Instance();
    const BallMovingManager* ball = round ? round->ballMoving.get() : nullptr;
    const engine::Camera* camera = engine::Camera::main();
    if (!ball || !camera) return;
    if (live_.size() != pops.size()) live_.assign(pops.size(), {});
    // Slots are taken in turn whether or not they are still running, so a burst longer than the
    // list cuts its oldest pop short.
    const size_t i = nextPop_++ % pops.size();
    engine::Text* label = pops[i].get();
    if (!label) return;
    // Just above the ball, where the eye is.
    const engine::Vector3 v =
        camera->WorldToViewportPoint(ball->transform().position() + engine::Vector3(0, 0.35f, 0));
    // Each pop drifts off to its own side as it rises, so a fast run fans its pops out instead of
    // stacking them over the ball (a fixed, even spread: the golden ratio's steps round the circle).
    const float side = std::fmod(static_cast<float>(nextPop_) * 0.618034f, 1.0f) * 2 - 1;
    // Age 0 makes the slot live, and the viewport fractions are scaled to canvas units. `nextPop_`
    // has already moved on: for the first pop it is 1, giving a side of 0.618 * 2 - 1 = 0.236, and
    // the second gets 0.236 * 2 - 1 = -0.528, to the left.
    live_[i] = {0, {v.x * engine::UiDrawList::kCanvasWidth, v.y * engine::UiDrawList::kCanvasHeight}, side};
    label->text = "+" + std::to_string(points);
    label->color = points > 1 ? engine::Color(1.0f, 0.78f, 0.2f, 1) : engine::Color::white();
    label->sceneObject()->SetActive(true);
}

void RoundCheerManager::Quiet() {
    for (size_t i = 0; i < live_.size() && i < pops.size(); ++i)
        if (live_[i].age >= 0) {
            live_[i].age = -1;
            if (engine::Text* label = pops[i].get()) label->sceneObject()->SetActive(false);
        }
    for (engine::Text* label : {praise.get(), fireCall.get()})
        if (label) label->sceneObject()->SetActive(false);
    praiseAge_ = fireAge_ = -1;
}

void RoundCheerManager::Update() {
    // Unscaled, so the cheering keeps its pace when game time is slowed or stopped.
    const float dt = engine::Time::unscaledDeltaTime();
    const GameManager* round = GameManager::Instance();
    const ManageStat* stat = ManageStat::Instance();
    if (!round || !stat) return;

    // ---- the score steps back under a result page
    const MainPageManager* pages = MainPageManager::Instance();
    const GameOverPage* over = pages ? pages->gameOverPage.get() : nullptr;
    const GameWinPage* win = pages ? pages->gameWinPage.get() : nullptr;
    const bool covered = (over && over->IsVisible()) || (win && win->IsVisible());
    // The flag equals `covered` exactly when the plate is in the wrong state, so SetActive is
    // called only on a change.
    if (engine::SceneObject* plate = scorePlate.get(); plate && plate->activeSelf() == covered)
        plate->SetActive(!covered);
    if (engine::Text* label = scoreLabel.get(); label && label->sceneObject()->activeSelf() == covered)
        label->sceneObject()->SetActive(!covered);
    // The cheering of a round is over once a result page stands over it.
    if (covered) {
        Quiet();
        lastScore_ = stat->cntScore;
        lastSmashed_ = round->smashed();
        return;
    }

    // ---- a pop for each point scored, at the ball
    const int score = stat->cntScore, smashed = round->smashed();
    // A `lastScore_` of -1 means there is no reading yet, so a score already standing gives no
    // pop. The smashed count must have grown as well, which keeps points gained in another way
    // from popping at the ball. `lastSmashed_` is brought up to date only further down, because
    // the run count needs the old value too.
    if (lastScore_ >= 0 && score > lastScore_ && smashed > lastSmashed_) StartPop(score - lastScore_);
    lastScore_ = score;
    for (size_t i = 0; i < live_.size(); ++i) {
        Pop& p = live_[i];
        engine::Text* label = pops[i].get();
        if (p.age < 0 || !label) continue;
        p.age += dt;
        if (p.age >= popSeconds) {
            p.age = -1;
            label->sceneObject()->SetActive(false);
            continue;
        }
        // Rising and drifting aside as it fades, easing off.
        const float t = p.age / popSeconds, ease = 1 - (1 - t) * (1 - t);
        // At half life t is 0.5 and ease 0.75: the pop has risen 190 * 0.75 = 142.5 units and
        // drifted 220 * 0.8125 = 178.75 times its side. A quarter of the drift is there from the
        // start, so neighbouring pops are apart at once.
        if (auto* rt = label->GetComponent<engine::RectTransform>())
            rt->Place({0, 0}, {240, 130},
                      {p.at.x + popDrift * p.side * (0.25f + 0.75f * ease), p.at.y + popRise * ease});
        Animate(*label, p.age, popSeconds, 1.6f, 0.14f, 0.3f);
    }

    // ---- praise for a long run in one press
    const BallMovingManager* ball = round->ballMoving.get();
    const bool pressed = ball && ball->TimeMove() >= 0;
    // Letting go, or a smashed count that falls back, ends the run and makes every word of praise
    // available again.
    if (!pressed || smashed < lastSmashed_) {
        run_ = 0;
        praised_ = 0;
    } else {
        run_ += smashed - lastSmashed_;
    }
    lastSmashed_ = smashed;
    if (engine::Text* label = praise.get()) {
        // At most one word is given per frame. If the run jumps from 5 to 12, "GREAT!" is set now
        // and, if the press lasts, "AMAZING!" replaces it on the next frame with a fresh age.
        if (praised_ < praises.size() && run_ >= praises[praised_].first) {
            label->text = praises[praised_++].second;
            praiseAge_ = 0;
            label->sceneObject()->SetActive(true);
        }
        if (praiseAge_ >= 0) {
            praiseAge_ += dt;
            if (praiseAge_ >= praiseSeconds) {
                praiseAge_ = -1;
                label->sceneObject()->SetActive(false);
            } else {
                Animate(*label, praiseAge_, praiseSeconds, 0.4f, 0.22f, 0.3f);
            }
        }
    }

    // ---- fire mode: the call-out as it begins, the warm edges while it lasts
    const ShootBallManager* meter = round->fireMeter();
    const bool fire = meter && meter->FireIsOn();
    if (engine::Text* label = fireCall.get()) {
        // Compares with the previous frame, so the call plays once as fire mode begins and not on
        // each frame of it.
        if (fire && !wasFire_) {
            fireAge_ = 0;
            label->sceneObject()->SetActive(true);
        }
        if (fireAge_ >= 0) {
            fireAge_ += dt;
            if (fireAge_ >= fireSeconds) {
                fireAge_ = -1;
                label->sceneObject()->SetActive(false);
            } else {
                Animate(*label, fireAge_, fireSeconds, 1.6f, 0.2f, 0.35f);
            }
        }
    }
    wasFire_ = fire;
    // A full fade takes 0.3 s in either direction: a frame of 0.03 s moves `tint_` by 0.1.
    const float step = dt / 0.3f;
    tint_ = fire ? std::min(1.0f, tint_ + step) : std::max(0.0f, tint_ - step);
    if (engine::Image* tint = warmTint.get()) {
        tint->sceneObject()->SetActive(tint_ > 0.001f);
        // A slow glow, so the heat seems to flicker.
        const float flicker = 0.85f + 0.15f * std::sin(engine::Time::unscaledTime() * 9.0f);
        // The flicker stays between 0.7 and 1, so the alpha never goes above `tintAlpha`.
        tint->color.a = tintAlpha * tint_ * flicker;
    }
}

}  // namespace spindle
