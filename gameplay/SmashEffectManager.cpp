#include "gameplay/SmashEffectManager.h"

#include <algorithm>

#include "gameplay/CameraShakeManager.h"
#include "platform/core/Clock.h"
#include "platform/math/Mathf.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace spindle {

void SmashEffectManager::Burst(const engine::Color& floor) {
    if (engine::ParticleSystem* ps = chips.get()) {
        // Each chip somewhere between the floor's colour in shade and in light, as its faces would be.
        ps->main.startColor = engine::Color::Lerp(floor, engine::Color::black(), 0.08f);
        ps->main.startColor.a = 1;
        ps->main.startColorMax = engine::Color::Lerp(floor, engine::Color::white(), 0.3f);
        ps->main.startColorMax.a = 1;
        ps->Play();
    }
    if (engine::ParticleSystem* ps = flash.get()) ps->Play();
    if (CameraShakeManager* camera = CameraShakeManager::Instance()) camera->Shake(shake, shakeTime);
    // The ring: the floor's colour lifted toward white, so it shows on the floor below.
    ringColour_ = engine::Color::Lerp(floor, engine::Color::white(), 0.6f);
    age_ = 0;
    Update();
}

void SmashEffectManager::Update() {
    engine::MeshRenderer* r = ring.get();
    if (!r || age_ < 0) return;
    const float t = engine::Mathf::Clamp01(age_ / std::max(0.01f, ringTime));
    age_ += engine::Time::deltaTime();
    r->SetEnabled(t < 1);
    if (t >= 1) return;
    // Fast out, easing to its full size as it fades.
    const float grow = 1 - (1 - t) * (1 - t);
    const float size = ringFrom + (ringTo - ringFrom) * grow;
    r->transform().SetLocalScale({size, size, size});
    if (auto m = r->material()) m->SetColor({ringColour_.r, ringColour_.g, ringColour_.b, 0.75f * (1 - t)});
}

}  // namespace spindle
