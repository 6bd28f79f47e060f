#pragma once
// A paint splat's life: at creation it picks a lifetime of 15 to 25 seconds and schedules its own
// removal 0.1 s after it; once placed it is coloured and built (DecalDotBuild), then fades from
// opaque to clear over its lifetime on its renderer's own material instance, so splats never
// share a colour. As a child of the object it was placed on, it goes when that object goes.

#include "decals/ManageDecal.h"
#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/render/MeshRenderer.h"

namespace spindle {

class DecalDotManager : public engine::ComponentT<DecalDotManager> {
public:
    // Lifetime in seconds; drawn anew at creation.
    float timeLeft = 3;
    // Scaled game time since creation.
    float time = 0;
    engine::Ref<engine::MeshRenderer> meshRed;
    engine::Ref<ManageDecal> dec;
    // The paint colour.
    engine::Color col = engine::Color::white();

    // Colours and builds a freshly placed splat.
    void DecalDotBuild(const engine::Color& c);

    void Awake() override;
    void Update() override;

    // The opacity at the present age: 1 at creation, 0 from timeLeft on.
    float alpha() const;

private:
    void ApplyColour();
};

}  // namespace spindle
