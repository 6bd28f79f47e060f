#pragma once
// The effect runner of a scene object: a queue of timed effects played in order of addition, one
// after the other, or side by side where an effect lets the next one run beside it. The ball, the
// figures and the finish ring carry one.

#include <memory>
#include <vector>

#include "gameplay/EffectManager.h"
#include "platform/core/Component.h"

namespace spindle {

class BallEffectManager : public engine::ComponentT<BallEffectManager> {
public:
    BallEffectManager() = default;
    // A copy starts with an empty queue: effects belong to the object they were queued on.
    BallEffectManager(const BallEffectManager& other) : engine::ComponentT<BallEffectManager>(other) {}

    std::vector<std::shared_ptr<EffectManager>> ballEffects;

    // Appends the effect with this object as its target; returns it.
    std::shared_ptr<EffectManager> EffectPlus(std::shared_ptr<EffectManager> eff);
    // Something is queued (callers use it not to stack a second animation on a moving object).
    bool ThisEffect() const { return !ballEffects.empty(); }
    // The last effect queued, or none.
    std::shared_ptr<EffectManager> BgEffect() const;
    void EffectClean() { ballEffects.clear(); }
    // The runner step: starts, updates and drops effects for this frame's game time.
    void EffectChange();

    void Update() override { EffectChange(); }
};

}  // namespace spindle
