#include "scenes/PlayScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "art/Art.h"
#include "art/ArtCache.h"
#include "art/FigureMeshes.h"
#include "feedback/QualitySwitcherManager.h"
#include "feedback/SoundHolder.h"
#include "feedback/SoundsSystemManager.h"
#include "gameplay/BackgroudManager.h"
#include "gameplay/BackgroundColorManager.h"
#include "gameplay/BallEffectManager.h"
#include "gameplay/BallManager.h"
#include "gameplay/BallMovingManager.h"
#include "gameplay/BallSightManager.h"
#include "gameplay/CameraShakeManager.h"
#include "gameplay/FigureManager.h"
#include "gameplay/FigurePartManager.h"
#include "gameplay/FigureShapeManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/ManageParts.h"
#include "gameplay/ManageRoadConfi.h"
#include "gameplay/RoadManager.h"
#include "gameplay/RotationPartManage.h"
#include "gameplay/ShootBallManager.h"
#include "gameplay/SkinMananger.h"
#include "gameplay/UpdateOnCamera.h"
#include "platform/core/Engine.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PlayArea.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "progress/CoinCounter.h"
#include "scenes/AdsScene.h"
#include "scenes/BallScene.h"
#include "scenes/FinishRing.h"
#include "scenes/MeshObjects.h"
#include "scenes/Pages.h"
#include "scenes/PlaySceneData.h"
#include "scenes/TowerCover.h"
#include "screens/InAppReviewManager.h"

namespace spindle {

namespace {

using engine::Color;
using engine::Material;
using engine::Quaternion;
using engine::SceneObject;
using engine::Shading;
using engine::Vector3;

// The world rotation the star table gives a new star; its mesh is modelled to lie flat under it.
const Vector3 kStarTurn{0, 90, 90};
// Part objects: local z down (the top at z = 0, the body below it), local y out along the segment's
// middle, modelled in hundredths; splats under a part project along its z onto the top.
const Vector3 kPartTurn{90, 0, 0};
constexpr float kPartScale = 50;

SceneObject* MakeStarTemplate(const PlaySceneData& d) {
    SceneObject* star = SceneObject::CreateTemplate("Star");
    MeshObject(star, MakeStarMesh(0.0032f, kStarTurn), {LitMaterial("StarGold", d.starColor)});
    return star;
}

// How far along the camera's view the parts stay drawn in full: to the back of the second floor
// under the ball, which the camera follows. Past that (the lower floors, and the hidden backs of
// all but the top ones) a part is drawn in its coarser form.
float FullDetailDepth(const PlaySceneData& d, float outerRadius) {
    const Vector3 forward = (d.cameraLookAt - d.cameraPosition).normalized();
    const Vector3 back = d.towerPosition + Vector3(0, -2 * d.offSide, outerRadius);
    return Vector3::Dot(back - d.cameraPosition, forward);
}

// A figure template: the figure with its effect runner, and its one part.
SceneObject* MakeFigureTemplate(const FigureTemplateData& f, SceneObject* starTemplate,
                                const std::shared_ptr<engine::Texture>& trimShade, const PlaySceneData& d) {
    const float pipeRadius = d.pipeRadius;
    SceneObject* figure = SceneObject::CreateTemplate(f.name);
    auto* manager = figure->AddComponent<FigureManager>();
    manager->partCnt = std::clamp(f.parts, 1, RoadManager::kMaskLength);
    figure->AddComponent<BallEffectManager>();

    // The drawn ring runs in a little inside the pipe, so no seam shows where they meet.
    RingProfile profile = f.profile;
    profile.hubRadius = 0.96f * pipeRadius / kPartScale;
    PartMeshes meshes = MakeRingSegment(profile, manager->partCnt, f.name + "_Part");
    meshes.render->SetFarForm(meshes.far, FullDetailDepth(d, profile.outerRadius * kPartScale));
    SceneObject* part = SceneObject::CreateTemplate("Part", figure);
    part->transform().SetLocalRotation(Quaternion::Euler(kPartTurn));
    part->transform().SetLocalScale({kPartScale, kPartScale, kPartScale});
    // The part's own behaviour first, then what a tower build looks up next (the renderer, the
    // collider): components are found in the order they were added.
    auto* p = part->AddComponent<FigurePartManager>();
    auto top = LitMaterial(f.name + "_Top", Color::white());
    auto trim = LitMaterial(f.name + "_Trim", Color::white());
    trim->SetMainTexture(trimShade);
    auto* renderer = part->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterials({top, trim});
    auto* collider = part->AddComponent<engine::MeshCollider>();
    collider->SetSharedMesh(meshes.collision);
    collider->SetConvex(true);
    collider->SetIsTrigger(true);  // free until the mask makes it a wall
    auto* body = part->AddComponent<engine::Rigidbody>();
    body->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
    part->AddComponent<engine::MeshFilter>(meshes.render);

    p->figManager = manager;
    p->starPrefab = starTemplate;
    p->meshR = renderer;
    return figure;
}

engine::RectTransform* Rect(SceneObject* o) {
    return o->AddComponent<engine::RectTransform>();
}

}  // namespace

void BuildPlayScene() {
    const PlaySceneData d = LoadPlaySceneData();
    const auto trimShade = artcache::Texture("TrimShade", art::TrimShade);

    // ---- templates
    SceneObject* starTemplate = MakeStarTemplate(d);
    std::vector<engine::Ref<SceneObject>> figures;
    for (const FigureTemplateData& f : d.figures)
        figures.emplace_back(MakeFigureTemplate(f, starTemplate, trimShade, d));
    std::vector<engine::Ref<SceneObject>> rings;
    for (const FinishRingData& f : d.finishRings) rings.emplace_back(BuildFinishRingTemplate(f, d));

    // ---- level tables and the wallet
    SceneObject* tables = SceneObject::Create("LevelTables");
    tables->AddComponent<SkinMananger>()->listColor = d.palettes;
    tables->AddComponent<FigureShapeManager>()->figureList = figures;
    tables->AddComponent<ManageRoadConfi>();
    auto* catalogue = tables->AddComponent<ManageParts>();
    catalogue->partList = figures;
    catalogue->partEndingList = rings;
    SceneObject::Create("Wallet")->AddComponent<CoinCounter>()->initialCoinCnt = d.initialCoins;

    // ---- the backdrop: the palette's gradient times a soft pattern
    SceneObject* backdrop = SceneObject::Create("Background");
    auto* bgRenderer = backdrop->AddComponent<engine::SpriteRenderer>();
    bgRenderer->SetSharedMaterial(Material::Create(Shading::BackgroundGradient, "BackgroundGradient"));
    auto* bgColour = backdrop->AddComponent<BackgroundColorManager>();
    auto* bgPicture = backdrop->AddComponent<BackgroudManager>();
    bgPicture->spri = bgRenderer;
    for (int i = 0; i < static_cast<int>(art::kBackgroundPatterns.size()); ++i) {
        std::shared_ptr<engine::Sprite> pattern =
            artcache::Art("BackgroundPattern", art::BackgroundPattern, i);
        pattern->SetName(art::kBackgroundPatterns[static_cast<size_t>(i)]);
        bgPicture->bgSprites.push_back(std::move(pattern));
    }

    // ---- the look of a smash, which every floor copies (made after the backdrop, whose own
    // generator takes the first seed of the sequence)
    SceneObject* smash = BuildSmashEffect(d.offSide);
    for (const auto& f : figures)
        if (auto* floor = f->GetComponent<FigureManager>()) floor->smashEffect = smash;

    // ---- the tower: the builder, the pipe and the turning parent of the floors
    SceneObject* tower = SceneObject::Create("Tower");
    tower->transform().SetPosition(d.towerPosition);
    SceneObject* pipe = SceneObject::Create("Pipe", tower);
    MeshObject(pipe, MakePipe(d.pipeRadius, 40), {LitMaterial("Pipe", d.pipeColor)});
    SceneObject* parts = SceneObject::Create("TowerParts", tower);
    parts->AddComponent<RotationPartManage>()->speed = d.towerSpin;
    parts->AddComponent<TowerCover>();
    auto* road = tower->AddComponent<RoadManager>();
    road->finishCircle = rings;
    road->pipeObj = pipe;
    road->partObj = parts;
    road->offSide = d.offSide;
    road->rotation = d.rotation;
    road->roadSetting = d.roadSetting;
    road->roadRotateSetting = d.roadRotateSetting;

    // ---- the ball: its root at the origin (where the round starts it), the sound holder
    // Play is enabled by the main menu's Play button.
    const BallParts ball = BuildBall(d);
    BuildSoundHolder(nullptr);
    // Every button a press clicks says so, after its handlers: pressing the sound switch on is
    // heard, pressing it off is not.
    engine::UiSystem::Get().onClick = [](SceneObject&) { SoundsSystemManager::IsPlay("Click", 0); };

    // ---- the camera rig
    SceneObject* rig = SceneObject::Create("CameraRig");
    SceneObject* cam = SceneObject::Create("Main Camera", rig);
    cam->transform().SetLocalPosition(d.cameraPosition);
    const Vector3 look = d.cameraLookAt - d.cameraPosition;
    const float pitch =
        std::atan2(-look.y, std::sqrt(look.x * look.x + look.z * look.z)) * engine::Mathf::Rad2Deg;
    const float yaw = std::atan2(look.x, look.z) * engine::Mathf::Rad2Deg;
    cam->transform().SetLocalRotation(Quaternion::Euler(pitch, yaw, 0));
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->fieldOfView = d.fieldOfView;
    cam->AddComponent<UpdateOnCamera>();
    cam->AddComponent<CameraShakeManager>();
    // Smashed parts flying between the lens and the ball fade out of the way.
    auto* sight = cam->AddComponent<BallSightManager>();
    sight->ball = ball.root;
    sight->tower = tower;
    // Where collected stars fly: a point in front of the camera that sits on the star counter.
    SceneObject* starTarget = SceneObject::Create("StarTarget", cam);
    starTarget->transform().SetLocalPosition({0.45f, 0.99f, 2.0f});

    // ---- the interface: the round's star counter
    SceneObject* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    Rect(canvas);
    SceneObject* counter = SceneObject::Create("StarCounter", canvas);
    Rect(counter)->Place({1, 1}, {240, 104}, {-160, -110});
    auto* pill = counter->AddComponent<engine::Image>();
    pill->sprite = artcache::Art("Pill", art::Pill, 256, 112);
    pill->color = {1, 1, 1, 0.72f};
    pill->raycastTarget = false;
    SceneObject* icon = SceneObject::Create("StarIcon", counter);
    Rect(icon)->Place({0, 0.5f}, {84, 84}, {58, 0});
    auto* iconImage = icon->AddComponent<engine::Image>();
    iconImage->sprite = artcache::Art("Star", art::Star, 96);
    iconImage->raycastTarget = false;
    SceneObject* label = SceneObject::Create("StarText", counter);
    Rect(label)->Place({1, 0.5f}, {130, 90}, {-72, 0});
    auto* text = label->AddComponent<engine::Text>();
    text->text = "0";
    text->fontSize = 64;
    text->fontStyle = engine::FontStyle::Display;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->color = {0.18f, 0.15f, 0.26f, 1};

    // ---- the round controller, at the origin (the template rows use its x and y)
    SceneObject* game = SceneObject::Create("GameManager");
    auto* gm = game->AddComponent<GameManager>();
    game->AddComponent<ShootBallManager>();
    gm->ballMoving = ball.motion;
    // A finger on the screen where no control is drives the ball.
    game->AddComponent<engine::PlayArea>()->onPress.Add(gm, &GameManager::OnPress);
    gm->cameraFollow = rig;
    gm->roadBuilderObj = road;
    gm->bgSprite = bgColour;
    gm->starTxt = text;
    gm->starParent = starTarget;

    // ---- the pages over the round, on the same canvas
    BuildPages(canvas, gm, d.links, d.skinPrices);

    // ---- the first launch's frame-rate test
    SceneObject::Create("QualitySwitcher")->AddComponent<QualitySwitcherManager>();

    // ---- the in-app review requester: made once, it outlives reloads of this scene
    if (!InAppReviewManager::Instance()) {
        SceneObject* review = SceneObject::Create("InAppReviewManager");
        engine::DontDestroyOnLoad(review);
        review->AddComponent<InAppReviewManager>();
    }

    // ---- the ad front, the ad-event receiver and the banner's backdrop
    BuildAds(canvas, d.links);
}

}  // namespace spindle
