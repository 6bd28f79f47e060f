/*
 * Assembles the finish ring as a tree of templates and hands the pieces to the FinisherLineManage
 * on its root. Mesh and collider sizes are written in world units and multiplied by kUnit, which
 * the root's scale cancels; the effect objects undo that scale instead and take plain world sizes.
 * The references are filled in last, once the renderer and both particle systems exist.
 */
#include "scenes/FinishRing.h"

#include <memory>
#include <string>

#include "art/Art.h"
#include "art/ArtCache.h"
#include "art/FigureMeshes.h"
#include "gameplay/BallEffectManager.h"
#include "gameplay/FinisherLineManage.h"
#include "gameplay/RotationPartManage.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "scenes/MeshObjects.h"

namespace spindle {

namespace {

using engine::Color;
using engine::Material;
using engine::SceneObject;
using engine::Shading;
using engine::Vector3;

// 1 / 50 = 0.02, so a thickness of 0.16 is modelled as 0.0032 and comes out as 0.16 again under
// the root.
constexpr float kUnit = 1.0f / kFinishRingScale;  // one world unit in the ring's own units

engine::ParticleSystem* Particles(SceneObject* o, const std::shared_ptr<Material>& mat) {
    // The effects live in world units under the ring's scale.
    o->transform().SetLocalScale({kUnit, kUnit, kUnit});
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    ps->SetSharedMaterial(mat);
    ps->main.playOnAwake = false;
    ps->main.loop = false;
    ps->emission.rateOverTime = 0;
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.start = Color::white();
    ps->colorOverLifetime.end = {1, 1, 1, 0};
    return ps;
}

SceneObject* RewardTemplate() {
    SceneObject* crown = SceneObject::CreateTemplate("RingReward");
    auto gold = LitMaterial("CrownGold", {1.0f, 0.8f, 0.22f, 1});
    gold->doubleSided = true;
    // The crown is a separate template, not a child of the ring, yet it is modelled in the ring's
    // units: a copy needs a scale of 50 above it for 0.0072 to become 0.36 world units.
    MeshObject(crown, MakeCrownMesh(0.36f * kUnit, 0.1f * kUnit, 0.3f * kUnit), {gold});
    crown->AddComponent<RotationPartManage>()->speed = 1.2f;
    return crown;
}

}  // namespace

SceneObject* BuildFinishRingTemplate(const FinishRingData& f, const PlaySceneData& d) {
    SceneObject* ring = SceneObject::CreateTemplate(f.name);
    ring->transform().SetLocalScale({kFinishRingScale, kFinishRingScale, kFinishRingScale});
    const float ri = d.finishInnerRadius * kUnit, ro = d.finishOuterRadius * kUnit;

    auto* finish = ring->AddComponent<FinisherLineManage>();
    auto* solid = ring->AddComponent<engine::MeshCollider>();
    // The solid disc and the trigger meet at y = 0: one reaches 0.16 below it, the other 0.15
    // above. The trigger's radius is 0.05 smaller, so it ends short of the solid's edge.
    solid->SetSharedMesh(MakeDiscCollision(ro, -0.16f * kUnit, 0, f.name + "_Solid"));
    auto* volume = ring->AddComponent<engine::MeshCollider>();
    volume->SetSharedMesh(MakeDiscCollision(ro - 0.05f * kUnit, 0, 0.15f * kUnit, f.name + "_Volume"));
    volume->SetIsTrigger(true);

    SceneObject* body = SceneObject::CreateTemplate("RingBody", ring);
    body->transform().SetLocalPosition({0, -0.012f * kUnit, 0});
    MeshObject(body, MakeFinishBody(ri, ro, 0.15f * kUnit), {LitMaterial("FinishBody", d.finishColor)});
    body->AddComponent<BallEffectManager>();

    SceneObject* top = SceneObject::CreateTemplate("Top", body);
    // This lift cancels the body's drop of 0.012, so the plate's origin is level with the ring's
    // own. As a child of the body, the plate also follows the body's movement and scale.
    top->transform().SetLocalPosition({0, 0.012f * kUnit, 0});
    MeshObject(
        top, MakeFinishTop(ri + 0.03f * kUnit, ro - 0.07f * kUnit, 0.02f * kUnit, f.checker),
        {LitMaterial("FinishTop", d.finishColor), LitMaterial("FinishTopWhite", Color(0.98f, 0.98f, 1, 1))});

    auto sparks = Material::Create(Shading::Particle, "Confetti");
    SceneObject* c1 = SceneObject::CreateTemplate("Celebrate1", ring);
    // The object starts inactive, so it has to be activated before the confetti can play.
    c1->SetActive(false);
    auto* confetti = Particles(c1, sparks);
    confetti->main.startLifetime = {1.0f, 1.6f};
    confetti->main.startSpeed = {2.5f, 4.5f};
    confetti->main.startSize = {0.05f, 0.1f};
    confetti->main.startColor = {1, 0.45f, 0.6f, 1};
    confetti->main.startColorMax = {0.35f, 0.8f, 1, 1};
    confetti->main.gravityModifier = 0.5f;
    confetti->shape.kind = engine::ParticleSystem::ShapeKind::Cone;
    confetti->shape.angle = 35;
    confetti->shape.radius = 0.8f;
    confetti->emission.bursts = {{0, 80, 1, 0.01f}};

    SceneObject* c2 = SceneObject::CreateTemplate("Celebrate2", ring);
    auto* glitter = Particles(c2, sparks);
    glitter->main.startLifetime = {0.8f, 1.2f};
    glitter->main.startSpeed = {0.5f, 1.5f};
    glitter->main.startSize = {0.04f, 0.08f};
    glitter->main.startColor = {1, 0.85f, 0.3f, 1};
    glitter->main.startColorMax = {1, 1, 1, 1};
    glitter->shape.kind = engine::ParticleSystem::ShapeKind::Circle;
    // No kUnit here, because Particles has already undone the ring's scale.
    glitter->shape.radius = d.finishOuterRadius;
    glitter->emission.bursts = {{0, 50, 1, 0.01f}};

    // A burst of light at the ring as the ball lands, with the glitter (it plays with it): a bright
    // bloom and sparks thrown out over the ring.
    SceneObject* c3 = SceneObject::CreateTemplate("Celebrate3", c2);
    auto bloom = Material::Create(Shading::Particle, "FinishBurst");
    bloom->SetBlend(engine::BlendMode::Additive);
    bloom->SetMainTexture(artcache::TextureArt("SoftBlob", art::SoftBlob, 48, 0.15f));
    // Set up without Particles: Celebrate2 is already at world scale, and a second factor of 0.02
    // would shrink the burst to a fiftieth.
    auto* burst = c3->AddComponent<engine::ParticleSystem>();
    burst->SetSharedMaterial(bloom);
    burst->main.playOnAwake = false;
    burst->main.loop = false;
    burst->main.duration = 0.1f;
    // Large and long enough to be seen round the level-complete card, which opens over the ring's
    // middle in the same moment and dims the world behind it.
    burst->main.startLifetime = {0.5f, 0.95f};
    burst->main.startSpeed = {2.0f, 6.0f};
    burst->main.startSize = {0.5f, 1.2f};
    burst->main.startColor = {1, 0.85f, 0.4f, 1};
    burst->main.startColorMax = {1, 1, 1, 1};
    burst->emission.rateOverTime = 0;
    burst->emission.bursts = {{0, 50, 1, 0.01f}};
    burst->shape.kind = engine::ParticleSystem::ShapeKind::Hemisphere;
    burst->shape.radius = 0.3f;
    burst->sizeOverLifetime.enabled = true;
    burst->sizeOverLifetime.start = 1;
    // A particle that starts at 1.2 ends at 0.24.
    burst->sizeOverLifetime.end = 0.2f;
    burst->colorOverLifetime.enabled = true;
    burst->colorOverLifetime.start = Color::white();
    burst->colorOverLifetime.end = {1, 1, 1, 0};

    finish->partObj = RewardTemplate();
    finish->particleSystem1 = confetti;
    // The burst gets no field of its own; it is reached through Celebrate2, its parent, and has to
    // stay under it.
    finish->particleSystem2 = glitter;
    finish->finishObj = body;
    finish->topFinishObj = top->GetComponent<engine::MeshRenderer>();
    return ring;
}

}  // namespace spindle
