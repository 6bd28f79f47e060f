#pragma once
// The finish ring at the foot of the tower. When the driven ball lands on it the round is won: the
// round's stars are paid into the wallet, the ball is released, the round controller completes the
// level, a reward object appears, the celebration plays and the ring pulses. Completion happens
// once per ring (the reward template is cleared after use). A ball arriving in fire mode leaves it
// on the ring's trigger volume, so it lands instead of passing through.

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace engine {
class MeshRenderer;
class ParticleSystem;
}

namespace spindle {

class BallManager;
class Decel;

class FinisherLineManage : public engine::ComponentT<FinisherLineManage> {
public:
    engine::Ref<engine::SceneObject> partObj;                // shown on completion; cleared after use
    engine::Ref<engine::ParticleSystem> particleSystem1;     // celebration
    engine::Ref<engine::ParticleSystem> particleSystem2;     // celebration
    engine::Ref<engine::SceneObject> finishObj;              // the ring body that pulses
    engine::Ref<engine::MeshRenderer> topFinishObj;          // the ring's top, in the finish colour
    int cnt = 0;                                             // 0 until the celebration has started

    // The finish colour on the ring's top.
    void SetColor(const engine::Color& col);
    // The pulse (with the "Ball2" thud), unless the ring is pulsing already.
    void FinisherEffect();
    // A splat on the ring from the ball's splat marker; nothing without a marker, without the
    // ball's appearance, or when that ball has no motion.
    void FinisherMadeInq(Decel* dec, BallManager* ballManaged, bool isFor);

    // The reward object shown by the completion, while it exists.
    engine::SceneObject* reward() const { return rewardShown.get(); }

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Ref<engine::SceneObject> rewardShown;
};

}  // namespace spindle
