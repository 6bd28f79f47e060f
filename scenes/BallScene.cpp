#include "scenes/BallScene.h"

#include <memory>
#include <string>
#include <vector>

#include "art/Art.h"
#include "art/ArtCache.h"
#include "art/BallSkins.h"
#include "decals/Decel.h"
#include "decals/SplatTemplate.h"
#include "gameplay/BallCoverManager.h"
#include "gameplay/BallEffectManager.h"
#include "gameplay/BallManager.h"
#include "gameplay/BallMovingManager.h"
#include "gameplay/BallShadowManager.h"
#include "gameplay/SkinChangerManager.h"
#include "gameplay/SmashEffectManager.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/TrailRenderer.h"
#include "scenes/MeshObjects.h"
#include "scenes/PlaySceneData.h"

namespace spindle {

namespace {

using engine::Color;
using engine::Material;
using engine::ParticleSystem;
using engine::SceneObject;
using engine::Shading;
using engine::Vector3;

// The visible sphere: radius 0.15, resting on the root (the root is the ball's bottom point, so the
// squash of the root scales the ball about the floor it lands on).
const Vector3 kSphereCentre{0, 0.15f, 0};
constexpr float kSphereScale = 0.3f;

// The ball's meshes sit on a layer of their own, which the splats leave out.
SceneObject* BallMesh(SceneObject* o, std::shared_ptr<engine::Mesh> mesh,
                      std::vector<std::shared_ptr<Material>> materials) {
    MeshObject(o, std::move(mesh), std::move(materials))->SetLayer(kBallLayer);
    return o;
}

ParticleSystem* Effect(SceneObject* o, const std::string& material, bool additive) {
    auto mat = Material::Create(Shading::Particle, material);
    if (additive) mat->SetBlend(engine::BlendMode::Additive);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->SetSharedMaterial(mat);
    ps->main.playOnAwake = false;
    ps->main.loop = false;
    ps->main.simulationSpace = ParticleSystem::SimulationSpace::World;
    ps->emission.rateOverTime = 0;
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.start = Color::white();
    ps->colorOverLifetime.end = {1, 1, 1, 0};
    return ps;
}

// Paint drops at each bounce (and two at a death); each copy removes itself when it is done.
ParticleSystem* KillBurst(SceneObject* ball) {
    SceneObject* o = SceneObject::Create("KillBurst", ball);
    auto* ps = Effect(o, "BallBurst", false);
    ps->main.duration = 0.3f;
    ps->main.startLifetime = {0.25f, 0.45f};
    ps->main.startSpeed = {0.8f, 2.0f};
    ps->main.startSize = {0.035f, 0.075f};
    ps->main.gravityModifier = 0.5f;
    ps->main.stopAction = ParticleSystem::StopAction::Destroy;
    ps->shape.kind = ParticleSystem::ShapeKind::Hemisphere;
    ps->shape.radius = 0.08f;
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.start = 1;
    ps->sizeOverLifetime.end = 0.3f;
    ps->emission.bursts = {{0, 10, 1, 0.01f}};
    return ps;
}

// The fire of fire mode, which engulfs the ball and streams behind it: soft flame puffs made in
// the world (so a ball driven down at six units a second leaves a trail of fire up the tower, and
// a bouncing one burns like a torch), alpha-blended so that their yellow, orange and red read on
// the game's light backdrops, where added light washes out to white. Under it a glow that rides
// with the ball, and embers that fly off. The children play and stop with it.
ParticleSystem* FireFlames(SceneObject* ball) {
    const std::shared_ptr<engine::Texture> puff = artcache::TextureArt("SoftBlob", art::SoftBlob, 64, 0.1f);
    SceneObject* o = SceneObject::Create("FireFlames", ball);
    o->transform().SetLocalPosition(kSphereCentre);
    auto* ps = Effect(o, "Flames", false);
    ps->sharedMaterial()->SetMainTexture(artcache::TextureArt("FlameTongue", art::FlameTongue, 64));
    ps->main.loop = true;
    ps->main.duration = 1;
    ps->main.startLifetime = {0.2f, 0.38f};
    ps->main.startSpeed = {0.1f, 0.4f};
    ps->main.startSize = {0.3f, 0.44f};
    ps->main.startColor = {1, 0.9f, 0.42f, 1};
    ps->main.startColorMax = {1, 0.66f, 0.16f, 1};
    ps->main.gravityModifier = -0.6f;
    ps->main.maxParticles = 300;
    ps->shape.kind = ParticleSystem::ShapeKind::Sphere;
    ps->shape.radius = 0.16f;
    ps->emission.rateOverTime = 240;
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.start = 1;
    ps->sizeOverLifetime.end = 0.35f;
    ps->colorOverLifetime.start = {1, 1, 1, 0.9f};
    ps->colorOverLifetime.end = {0.95f, 0.3f, 0.12f, 0};

    // The heat around the ball, with it wherever it goes.
    SceneObject* g = SceneObject::Create("FireGlow", o);
    auto* glow = Effect(g, "FireGlow", false);
    glow->sharedMaterial()->SetMainTexture(puff);
    glow->main.loop = true;
    glow->main.duration = 1;
    glow->main.simulationSpace = ParticleSystem::SimulationSpace::Local;
    glow->main.startLifetime = {0.16f, 0.24f};
    glow->main.startSpeed = 0;
    glow->main.startSize = {0.62f, 0.72f};
    glow->main.startColor = {1, 0.55f, 0.1f, 0.55f};
    glow->main.startColorMax = {1, 0.72f, 0.2f, 0.55f};
    glow->shape.kind = ParticleSystem::ShapeKind::Point;
    glow->emission.rateOverTime = 40;
    glow->colorOverLifetime.start = {1, 1, 1, 1};
    glow->colorOverLifetime.end = {1, 1, 1, 0};

    // Embers: small hot sparks thrown off and left behind.
    SceneObject* e = SceneObject::Create("FireEmbers", o);
    auto* embers = Effect(e, "FireEmbers", true);
    embers->main.loop = true;
    embers->main.duration = 1;
    embers->main.startLifetime = {0.3f, 0.6f};
    embers->main.startSpeed = {0.6f, 1.6f};
    embers->main.startSize = {0.03f, 0.06f};
    embers->main.startColor = {1, 0.8f, 0.3f, 1};
    embers->main.startColorMax = {1, 0.95f, 0.6f, 1};
    embers->main.gravityModifier = -0.3f;
    embers->shape.kind = ParticleSystem::ShapeKind::Sphere;
    embers->shape.radius = 0.15f;
    embers->emission.rateOverTime = 45;
    embers->colorOverLifetime.end = {1, 0.4f, 0.1f, 0};
    return ps;
}

// The flash when fire mode starts.
ParticleSystem* FireStart(SceneObject* ball) {
    SceneObject* o = SceneObject::Create("FireStart", ball);
    o->transform().SetLocalPosition(kSphereCentre);
    auto* ps = Effect(o, "FireFlash", true);
    ps->main.duration = 0.3f;
    ps->main.startLifetime = {0.25f, 0.4f};
    ps->main.startSpeed = {2.0f, 4.0f};
    ps->main.startSize = {0.08f, 0.18f};
    ps->main.startColor = {1, 0.6f, 0.1f, 1};
    ps->main.startColorMax = {1, 1, 0.8f, 1};
    ps->shape.kind = ParticleSystem::ShapeKind::Sphere;
    ps->shape.radius = 0.1f;
    ps->emission.bursts = {{0, 36, 1, 0.01f}};
    return ps;
}

// A skin or the plain ball: the sphere at the ball's centre, spun by its own effect runner at
// each bounce.
SceneObject* SphereObject(const std::string& name, SceneObject* cover,
                          const std::shared_ptr<engine::Mesh>& mesh,
                          const std::shared_ptr<Material>& material) {
    SceneObject* o = BallMesh(SceneObject::Create(name, cover), mesh, {material});
    o->transform().SetLocalPosition(kSphereCentre);
    o->transform().SetLocalScale({kSphereScale, kSphereScale, kSphereScale});
    o->AddComponent<BallEffectManager>();
    return o;
}

// The pieces a ball shatters into: wedges of the sphere, each a free-falling body of its own
// (no collider: they meet nothing).
SceneObject* PiecesTemplate() {
    SceneObject* t = SceneObject::CreateTemplate("BallPieces");
    std::vector<Vector3> centres;
    std::vector<std::shared_ptr<engine::Mesh>> meshes = MakeBallPieces(8, centres);
    auto plain = Material::Create(Shading::Lit, "BallPiece");
    for (size_t i = 0; i < meshes.size(); ++i) {
        SceneObject* piece = BallMesh(SceneObject::CreateTemplate("Piece", t), meshes[i], {plain});
        piece->transform().SetLocalPosition(kSphereCentre + centres[i] * kSphereScale);
        piece->transform().SetLocalScale({kSphereScale, kSphereScale, kSphereScale});
        piece->AddComponent<engine::Rigidbody>()->SetMass(0.1f);
    }
    return t;
}

}  // namespace

BallParts BuildBall(const PlaySceneData& d) {
    engine::LayerMask::SetLayerName(kBallLayer, "Ball");
    BallParts out;
    SceneObject* ball = SceneObject::Create("Ball");
    out.root = ball;
    out.motion = ball->AddComponent<BallMovingManager>();
    out.look = ball->AddComponent<BallManager>();
    ball->AddComponent<BallEffectManager>();
    auto* body = ball->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    // The ball moves only along the tower's axis: no contact (a seam between a wall and a free part,
    // the edge of a flying part) can push it sideways off the tower.
    body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation |
                         engine::RigidbodyConstraints::FreezePositionX |
                         engine::RigidbodyConstraints::FreezePositionZ);
    // Raised so that at the bottom of a bounce it stays clear of the floor: a bouncing ball never
    // smashes; driven down, it enters the next floor and smashes it.
    auto* collider = ball->AddComponent<engine::SphereCollider>();
    collider->SetRadius(0.12f);
    collider->SetCenter({0, 0.18f, 0});

    // ---- the cover: the plain sphere, the skins, the trail
    SceneObject* coverObject = SceneObject::Create("BallCover", ball);
    auto* cover = coverObject->AddComponent<BallCoverManager>();
    auto sphereMesh = MakeBallSphere();
    auto plainMaterial = Material::Create(Shading::Lit, "BallPlain");
    plainMaterial->SetColor(d.ballColor);
    SceneObject* plain = SphereObject("Sphere", coverObject, sphereMesh, plainMaterial);

    std::vector<engine::Ref<SceneObject>> skins;
    for (const BallSkin& skin : MakeBallSkins()) {
        SceneObject* o = SphereObject(skin.name, coverObject, sphereMesh, skin.material);
        if (skin.extraMesh) {
            SceneObject* extra =
                BallMesh(SceneObject::Create("Ring", o), skin.extraMesh, {skin.extraMaterial});
            extra->transform().SetLocalEulerAngles({22, 0, 12});
        }
        o->SetActive(false);
        skins.emplace_back(o);
        cover->ballsMaterial.push_back(skin.material);
    }

    SceneObject* trailObject = SceneObject::Create("Trail", coverObject);
    trailObject->transform().SetLocalPosition(kSphereCentre);
    auto* trail = trailObject->AddComponent<engine::TrailRenderer>();
    trail->SetSharedMaterial(Material::Create(Shading::Trail, "BallTrail"));
    // A short comet's tail: long enough to show the hop's speed, short enough not to draw a beam.
    trail->time = 0.14f;
    trail->startWidth = 0.2f;
    trail->endWidth = 0.02f;
    trail->endColor = {1, 1, 1, 0};

    // The burning shell of fire mode: a hot, glowing skin just over the ball, whatever it wears.
    SceneObject* shell = BallMesh(SceneObject::Create("FireShell", coverObject), sphereMesh,
                                  {LitMaterial("FireShell", {1.0f, 0.56f, 0.1f, 1})});
    shell->transform().SetLocalPosition(kSphereCentre);
    const float shellScale = kSphereScale * 1.04f;
    shell->transform().SetLocalScale({shellScale, shellScale, shellScale});
    shell->SetActive(false);

    cover->partObject = PiecesTemplate();
    cover->trailObj = trailObject;
    cover->sphereObj = plain;

    // The skin list by index: the plain ball, then the skins.
    auto* skinList = coverObject->AddComponent<SkinChangerManager>();
    skinList->ballSkinList.emplace_back(plain);
    skinList->ballSkinList.insert(skinList->ballSkinList.end(), skins.begin(), skins.end());

    // ---- effects
    BallManager* look = out.look;
    look->killParticleEffect = KillBurst(ball);
    look->fireParticleEffect = FireFlames(ball);
    look->fireCover = shell;
    look->fireStartParticle = FireStart(ball);
    look->ballCover = cover;
    look->skinCoverOfBall = cover;
    look->sphereBallObject = {plain};
    look->objectsBall = skins;

    // ---- the splat marker: at the root, with a small trigger that reaches the floor at the bottom
    // of each bounce (a trigger never pushes the ball). The bounce is set frame by frame, so the
    // physics sees the ball only at its frames' poses: the trigger reaches 0.085 below the root, so
    // that the lowest poses of nearly every hop touch the floor, and no further, so that the splat
    // (centred on the root, at least 0.1 deep each way, the squash stretching the reach a little)
    // still spans the floor's top when placed.
    SceneObject* marker = SceneObject::Create("Decel", ball);
    marker->AddComponent<Decel>()->decelObj =
        BuildSplatTemplate("Splat", ~engine::LayerMask::Of(kBallLayer).value);
    auto* reach = marker->AddComponent<engine::SphereCollider>();
    reach->SetRadius(0.05f);
    reach->SetCenter({0, -0.035f, 0});
    reach->SetIsTrigger(true);

    // ---- the contact shadow: a soft blur on the floor under the ball, on the ball's layer so that
    // splats leave it out. Not under the ball's root, which squashes and hops.
    SceneObject* shadow = SceneObject::Create("BallShadow");
    auto shade = Material::Create(Shading::Particle, "BallShadow");
    shade->SetMainTexture(artcache::TextureArt("SoftBlob", art::SoftBlob, 64, 0.25f));
    shade->doubleSided = true;
    auto* blur = BallMesh(SceneObject::Create("Blur", shadow), engine::Primitives::Quad(), {shade})
                     ->GetComponent<engine::MeshRenderer>();
    blur->transform().SetLocalEulerAngles({90, 0, 0});  // the quad faces the camera's way; laid flat
    auto* follow = shadow->AddComponent<BallShadowManager>();
    follow->ball = out.motion;
    follow->blur = blur;
    return out;
}

SceneObject* BuildSmashEffect(float floorSpacing) {
    auto puff = artcache::TextureArt("SoftBlob", art::SoftBlob, 48, 0.15f);
    SceneObject* t = SceneObject::CreateTemplate("SmashEffect");
    auto* chips = Effect(t, "SmashChips", false);
    chips->sharedMaterial()->SetMainTexture(artcache::TextureArt("Chip", art::Chip, 48));
    chips->main.duration = 0.1f;
    chips->main.startLifetime = {0.3f, 0.5f};
    chips->main.startSpeed = {1.6f, 3.2f};
    chips->main.startSize = {0.06f, 0.15f};
    chips->main.gravityModifier = 1.2f;
    chips->main.stopAction = ParticleSystem::StopAction::Destroy;
    chips->shape.kind = ParticleSystem::ShapeKind::Hemisphere;
    chips->shape.radius = 0.18f;
    chips->emission.bursts = {{0, 12, 1, 0.01f}};
    // Chips flying at the lens shrink away and thin out, so none of them hides the ball.
    chips->nearCamera = {1.2f, 3.4f};
    chips->sizeOverLifetime.enabled = true;
    chips->sizeOverLifetime.start = 1;
    chips->sizeOverLifetime.end = 0.45f;
    chips->colorOverLifetime.start = {1, 1, 1, 1};
    chips->colorOverLifetime.end = {1, 1, 1, 0};

    // A flash of light at the break, gone in a blink.
    SceneObject* f = SceneObject::CreateTemplate("SmashFlash", t);
    f->transform().SetLocalPosition({0, 0.12f, 0});
    auto* flash = Effect(f, "SmashFlash", true);
    flash->sharedMaterial()->SetMainTexture(puff);
    flash->main.duration = 0.05f;
    flash->main.startLifetime = 0.12f;
    flash->main.startSpeed = 0;
    flash->main.startSize = 0.6f;
    flash->main.startColor = {1, 1, 0.95f, 0.6f};
    flash->main.startColorMax = flash->main.startColor;
    flash->shape.kind = ParticleSystem::ShapeKind::Point;
    flash->emission.bursts = {{0, 1, 1, 0.01f}};
    flash->sizeOverLifetime.enabled = true;
    flash->sizeOverLifetime.start = 0.45f;
    flash->sizeOverLifetime.end = 1.3f;
    flash->colorOverLifetime.start = {1, 1, 1, 1};
    flash->colorOverLifetime.end = {1, 1, 1, 0};

    // The ring over the floor below the break (lifted a little clear of its top), on the ball's
    // layer so that splats leave it out.
    auto ringMaterial = Material::Create(Shading::Particle, "SmashRing");
    ringMaterial->SetMainTexture(artcache::TextureArt("SoftRing", art::SoftRing, 96));
    ringMaterial->doubleSided = true;
    SceneObject* ringObject =
        BallMesh(SceneObject::CreateTemplate("SmashRing", t), engine::Primitives::Quad(), {ringMaterial});
    ringObject->transform().SetLocalPosition({0, -floorSpacing + 0.012f, 0});
    ringObject->transform().SetLocalEulerAngles({90, 0, 0});

    auto* look = t->AddComponent<SmashEffectManager>();
    look->chips = chips;
    look->flash = flash;
    look->ring = ringObject->GetComponent<engine::MeshRenderer>();
    return t;
}

}  // namespace spindle
