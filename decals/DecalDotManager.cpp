#include "decals/DecalDotManager.h"

#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/math/Mathf.h"

namespace spindle {

void DecalDotManager::Awake() {
    timeLeft = engine::Random::Range(15.0f, 25.0f);
    meshRed = GetComponent<engine::MeshRenderer>();
    engine::Destroy(sceneObject(), timeLeft + 0.1);
}

void DecalDotManager::DecalDotBuild(const engine::Color& c) {
    if (!meshRed) meshRed = GetComponent<engine::MeshRenderer>();
    if (meshRed)
        if (auto m = meshRed->material()) m->SetColor("_Color", c);
    col = c;
    dec = GetComponent<ManageDecal>();
    if (dec) dec->BuildAndSetDirty();
    // The build hands the renderer the decal's shared material, which replaces this splat's own
    // instance: colour the new one at once, so the splat never shows the bare material.
    ApplyColour();
}

float DecalDotManager::alpha() const {
    const float t = time / timeLeft;
    return engine::Mathf::Clamp01(1.0f - t);
}

void DecalDotManager::Update() {
    time += engine::Time::deltaTime();
    ApplyColour();
}

void DecalDotManager::ApplyColour() {
    if (!meshRed) return;
    if (auto m = meshRed->material()) m->SetColor("_Color", engine::Color(col.r, col.g, col.b, alpha()));
}

}  // namespace spindle
