#pragma once
// The ball's look and its shared state flags: the selected skin, the level's ball colour, the fire
// look (flames, sounds, no trail, and the ball's own collider turned into a trigger so it passes
// through walls), the shatter at death and the small reactions at each bounce. Instance() is the
// most recently created one.

#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/math/Color.h"

namespace engine {
class ParticleSystem;
}

namespace spindle {

class BallCoverManager;

class BallManager : public engine::ComponentT<BallManager> {
public:
    static BallManager* Instance() { return _instace.get(); }

    engine::Ref<engine::ParticleSystem> killParticleEffect;  // the burst copied at bounces and death
    engine::Ref<engine::ParticleSystem> fireParticleEffect;  // the flames of fire mode
    engine::Ref<engine::ParticleSystem> fireStartParticle;   // the flash when fire mode starts
    engine::Ref<BallCoverManager> ballCover;                 // the cover in use
    engine::Ref<engine::SceneObject> fireCover;              // the burning shell over the ball in fire mode
    std::vector<engine::Ref<engine::SceneObject>> objectsBall;       // the skin objects, skin 1 first
    std::vector<engine::Ref<engine::SceneObject>> sphereBallObject;  // the plain ball's objects
    engine::Ref<BallCoverManager> skinCoverOfBall;  // the cover that receives the selected skin
    int noOfBall = 0;                               // the selected skin; 0 is the plain ball
    bool isValue = false;                           // play is enabled (parts ignore contacts until then)

    // Parts smashed during the current press.
    int CntKiller() const { return cntKiller; }
    void CntKiller(int value) { cntKiller = value; }
    bool IsFireMode() const { return shootingMode; }
    bool IsKilled() const { return ballKill; }

    // Applies the stored skin ("StoreLastIndexValue").
    void ChangeBallCover();
    // The skin in use as stored under "StoreLastIndexValue" (0, the plain ball, when none is),
    // read into the skins the ball has (0 to the count of objectsBall; without a ball, from 0 on):
    // the shop stores only those, so another value is outside input, clamped with one warning.
    static int SkinInUse();
    // The fire look on or off.
    void ShootMode(bool isShoot);
    // The living ball again (the sphere comes back with ChangeBallCover).
    void Restyle();
    // The level's ball colour.
    void ColorSet(const engine::Color& col);
    // The cover's colour; none without a cover.
    std::optional<engine::Color> ColorGet() const;
    // One burst just under the ball.
    void ParticleEffectStart();
    // The death look: two bursts and, once, the shatter.
    void BallKill();
    // The bounce reaction.
    void BallOnJump();

    void OnCreate() override { _instace.SetNewest(this); }
    void Start() override;

private:
    engine::Color colorBall = engine::Color::white();
    bool shootingMode = false;
    bool ballKill = false;
    int cntKiller = 0;

    static inline engine::InstanceSlot<BallManager> _instace;
};

}  // namespace spindle
