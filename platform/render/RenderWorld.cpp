/*
 * Keeps an engine's register of what can be drawn: cameras, terrains and four kinds of renderer,
 * each in its own list, together with default materials and the scene's lighting settings. Objects
 * are entered with Add and taken out with Remove, and the frame builder is handed this world to
 * make its plan from. LateStep advances the particle systems, and RenderSystem::Render calls
 * SampleTrails before it decides whether to draw.
 */
#include "platform/render/RenderWorld.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Terrain.h"
#include "platform/render/TrailRenderer.h"

namespace engine {

// The materials are made per world, so two engines do not share them and a change to one stays
// within its engine.
RenderWorld::RenderWorld()
    : spriteMaterial_(Material::Create(Shading::Sprite, "Sprites-Default")),
      particleMaterial_(Material::Create(Shading::Particle, "Particles-Default")),
      trailMaterial_(Material::Create(Shading::Trail, "Trail-Default")),
      terrainMaterial_(Material::Create(Shading::Lit, "Terrain-Default")) {
    terrainMaterial_->SetColor({0.55f, 0.75f, 0.45f, 1});
}

RenderWorld::~RenderWorld() = default;

// Cameras and terrains have overloads of their own, as Renderer::Kind has no value for them.
void RenderWorld::Add(Camera* c) {
    cameras_.Add(c);
}
void RenderWorld::Remove(Camera* c) {
    cameras_.Remove(c);
}
void RenderWorld::Add(Terrain* t) {
    terrains_.Add(t);
}
void RenderWorld::Remove(Terrain* t) {
    terrains_.Remove(t);
}
// The lists can hold null where a renderer was removed, so a caller has to test each entry, as the
// loops in LateStep and SampleTrails do.
const std::vector<MeshRenderer*>& RenderWorld::meshRenderers() {
    return meshes_.items();
}
const std::vector<SpriteRenderer*>& RenderWorld::spriteRenderers() {
    return sprites_.items();
}
const std::vector<TrailRenderer*>& RenderWorld::trails() {
    return trails_.items();
}
const std::vector<ParticleSystem*>& RenderWorld::particleSystems() {
    return particles_.items();
}
const std::vector<Camera*>& RenderWorld::cameras() {
    return cameras_.items();
}
const std::vector<Terrain*>& RenderWorld::terrains() {
    return terrains_.items();
}

// RenderSystem::Install calls this before it adds the renderer, which puts this system's per-frame
// work ahead of the renderer's.
RenderWorld& RenderWorld::Of(Engine& engine) {
    return engine.System<RenderWorld>();
}

RenderWorld* RenderWorld::Current() {
    Engine* e = Engine::TryCurrent();
    return e ? &Of(*e) : nullptr;
}

// The casts are unchecked and rest on kind() matching the real class; a new kind needs a case here
// and a branch in Remove.
void RenderWorld::Add(Renderer* r) {
    switch (r->kind()) {
        case Renderer::Kind::Mesh:
            meshes_.Add(static_cast<MeshRenderer*>(r));
            break;
        case Renderer::Kind::Sprite:
            sprites_.Add(static_cast<SpriteRenderer*>(r));
            break;
        case Renderer::Kind::Trail:
            trails_.Add(static_cast<TrailRenderer*>(r));
            break;
        case Renderer::Kind::Particles:
            particles_.Add(static_cast<ParticleSystem*>(r));
            break;
    }
}

void RenderWorld::Remove(Renderer* r) {
    // Called from the renderer's destructor, when its own kind() can no longer be asked: the
    // slot is cleared in whichever list holds it.
    if (meshes_.Holds(r))
        meshes_.Remove(r);
    else if (sprites_.Holds(r))
        sprites_.Remove(r);
    else if (trails_.Holds(r))
        trails_.Remove(r);
    else if (particles_.Holds(r))
        particles_.Remove(r);
}

void RenderWorld::LateStep(double dt) {
    const auto& list = particles_.items();
    const RenderSystem* renderer = RenderSystem::Get();
    // False only when a renderer is installed that draws nothing and whose counts nobody has asked
    // for. With no renderer at all the particles are simulated as if seen.
    const bool seen = !renderer || renderer->framesSeen();
    // Stop actions may switch objects off (which clears systems) but destroy only at the end of
    // the frame, so the list keeps its length while it is walked.
    for (size_t i = 0; i < list.size(); ++i) {
        ParticleSystem* p = list[i];
        if (p && p->isActiveAndEnabled()) p->Simulate(static_cast<float>(dt), seen);
    }
}

void RenderWorld::SampleTrails() {
    Engine* e = Engine::TryCurrent();
    // Samples at most once per frame number, so a second call within a frame adds no duplicate
    // points.
    if (!e || e->clock().frameCount == sampledFrame_) return;
    sampledFrame_ = e->clock().frameCount;
    // Game time, not the real time that RenderSystem::HoldWorld measures by.
    double now = e->clock().time;
    for (TrailRenderer* t : trails_.items())
        if (t && t->isActiveAndEnabled()) t->Sample(now);
}

// Returns a reference and so cannot report a missing engine the way RenderWorld::Current does with
// null: call it only while an engine is running.
RenderSettings& RenderSettings::Current() {
    return RenderWorld::Of(Engine::Current()).settings();
}

}  // namespace engine
