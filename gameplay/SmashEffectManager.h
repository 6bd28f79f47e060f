#pragma once
// The look of a smashed floor, on a template the floors copy where the ball breaks through: chips
// in the floor's colour burst out, a flash of light, a ring that widens over the floor below and
// fades, and a small shake of the camera. The copy removes itself when its particles are done.

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/math/Color.h"

namespace engine {
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

namespace spindle {

class SmashEffectManager : public engine::ComponentT<SmashEffectManager> {
public:
    engine::Ref<engine::ParticleSystem> chips;  // the floor's chips (their colours set per burst)
    engine::Ref<engine::ParticleSystem> flash;  // the flash of light
    engine::Ref<engine::MeshRenderer> ring;     // the ring on the floor, flat, one unit across
    float ringFrom = 0.5f, ringTo = 1.8f;       // its size, units across (from just round the ball)
    float ringTime = 0.25f;                     // seconds
    float shake = 0.035f;                       // camera shake, units
    float shakeTime = 0.16f;                    // seconds

    // Bursts in the colour of the floor that was smashed.
    void Burst(const engine::Color& floor);

    void Update() override;

private:
    float age_ = -1;  // seconds since the burst; -1 before it
    engine::Color ringColour_;
};

}  // namespace spindle
