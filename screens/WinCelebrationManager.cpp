/*
 * Works out each piece's place, width and opacity from its start values and one shared age, rather
 * than moving it step by step. OnEnable draws the start values and zeroes the age. Update advances
 * it and, when the time is up, hides the pieces and sets it to -1, so later frames do nothing
 * until the next opening.
 */
#include "screens/WinCelebrationManager.h"

#include <cmath>

#include "platform/core/Clock.h"
#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"

namespace spindle {

namespace {

const engine::Color kPaper[] = {{1.0f, 0.36f, 0.45f, 1}, {1.0f, 0.78f, 0.2f, 1},  {0.3f, 0.8f, 1.0f, 1},
                                {0.45f, 0.9f, 0.45f, 1}, {0.72f, 0.48f, 1.0f, 1}, {1.0f, 0.55f, 0.2f, 1}};

}  // namespace

void WinCelebrationManager::OnEnable() {
    age_ = 0;
    state_.clear();
    for (size_t i = 0; i < pieces.size(); ++i) {
        // Spread over the width, a screen's height of them waiting above the top.
        state_.push_back({rng_.Range(30.0f, 1050.0f), 1960 + rng_.Range(0.0f, 900.0f),
                          rng_.Range(420.0f, 640.0f), rng_.Range(30.0f, 80.0f), rng_.Range(0.0f, 6.28f),
                          rng_.Range(5.0f, 11.0f), rng_.Range(22.0f, 34.0f)});
        // The full colour also restores the alpha that the last fall faded to zero. Colours repeat
        // after six pieces.
        if (engine::Image* p = pieces[i].get()) p->color = kPaper[i % std::size(kPaper)];
    }
}

void WinCelebrationManager::Update() {
    if (age_ < 0) return;
    age_ += engine::Time::unscaledDeltaTime();
    const bool over = age_ >= seconds;
    for (size_t i = 0; i < pieces.size() && i < state_.size(); ++i) {
        engine::Image* p = pieces[i].get();
        if (!p) continue;
        const Piece& s = state_[i];
        const float y = s.y - s.fall * age_;
        p->sceneObject()->SetActive(!over && y > -60);
        if (over) continue;
        // A flat piece turning over as it falls: its width swings through zero and back.
        const float turn = std::cos(s.phase + s.spin * age_);
        const float x = s.x + s.sway * std::sin(s.phase + age_ * 2.2f);
        if (auto* rt = p->GetComponent<engine::RectTransform>())
            rt->Place({0, 0}, {s.size * std::max(0.15f, std::fabs(turn)), s.size * 1.5f}, {x, y});
        // Opaque until the last 0.6 s: with 3.2 s in all, age 2.9 gives 0.5. A piece that starts
        // at 2860 and falls at 420 is still at 1516 at the end, so it has to fade.
        p->color.a = engine::Mathf::Clamp01((seconds - age_) / 0.6f);
    }
    if (over) age_ = -1;
}

}  // namespace spindle
