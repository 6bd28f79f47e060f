/*
 * Runs one segment of a floor: its colour, its change into a wall, the star it may carry and what
 * a touch of the ball does. Contacts of a free part come in through OnTriggerEnter, where the
 * state of the ball's mover decides between painting a splat and smashing the whole floor through
 * its FigureManager. FigureWallSet makes the collider solid, so a wall is hit through
 * OnCollisionEnter instead, which stops the ball or, in fire mode, hands the hit back to the
 * trigger path.
 */
#include "gameplay/FigurePartManager.h"

#include <string>

#include "decals/DecalPlacement.h"
#include "decals/Decel.h"
#include "feedback/SoundsSystemManager.h"
#include "gameplay/BallManager.h"
#include "gameplay/BallMovingManager.h"
#include "gameplay/FigureManager.h"
#include "gameplay/FigureShapeManager.h"
#include "gameplay/GameLog.h"
#include "gameplay/GameManager.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/device/Haptics.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/store/PreferenceStore.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"
#include "progress/ManageStat.h"

namespace spindle {

namespace {

// Colours the first two material slots at most; further slots keep their colour and empty ones are
// skipped.
void ColourBothMaterials(engine::MeshRenderer& r, const engine::Color& col) {
    std::vector<std::shared_ptr<engine::Material>> mats = r.materials();
    for (size_t i = 0; i < mats.size() && i < 2; ++i)
        if (mats[i]) mats[i]->SetColor(col);
}

}  // namespace

// An assigned renderer wins over the part's own, so the coloured mesh may sit on another object;
// FigureWallSet has to tell the two cases apart.
engine::MeshRenderer* FigurePartManager::Renderer() const {
    if (engine::MeshRenderer* r = meshR.get()) return r;
    return GetComponent<engine::MeshRenderer>();
}

void FigurePartManager::Start() {
    if (FigureManager* f = figManager.get()) f->figSubList.emplace_back(this);
}

void FigurePartManager::FigureColorSet(const engine::Color& col) {
    if (engine::MeshRenderer* r = Renderer()) ColourBothMaterials(*r, col);
    LogInfo([&] { return "MeshRenderer::" + col.ToString(); });
}

void FigurePartManager::FigureWallSet(const engine::Color& col) {
    // FigureDie reads this mark to pass over walls when it picks a material to destroy; without it
    // the material shared by the walls could go with one floor.
    isWall = true;
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetIsTrigger(false);
    engine::MeshRenderer* own = GetComponent<engine::MeshRenderer>();
    engine::MeshRenderer* coloured = meshR.get();
    if (coloured && coloured != own) ColourBothMaterials(*coloured, col);
    if (!own) return;
    // Both materials take `col`, then the main one gives way to the one wall material; the main
    // material's own copy would be dropped at once, so only the second gets one.
    std::vector<std::shared_ptr<engine::Material>> mats = own->sharedMaterials();
    // Slot 1 is tinted here only when the coloured renderer is the part's own; a separate one has
    // had both its slots coloured above.
    if (coloured == own && mats.size() > 1 && mats[1]) {
        // A copy of the floor shares the first part's materials: the wall takes its own.
        if (!own->hasInstance(1)) {
            auto trim = mats[1]->Copy();
            trim->SetName(mats[1]->name() + " (Instance)");
            mats[1] = trim;
        }
        // The tint must come after the copy, or it would reach the free parts that still share
        // this material.
        mats[1]->SetColor(col);
    }
    // A destroyed wall material (a new engine, a cleaned-up scene) is made again.
    if (!matWall || !matWall->IsAlive()) {
        // Copying slot 0 keeps the look of the floor's material, with a plain lit one as the
        // fallback. The colour is given only at this point: a living wall material is reused with
        // the colour it has.
        matWall = !mats.empty() && mats[0] ? mats[0]->Copy() : engine::Material::Create(engine::Shading::Lit);
        matWall->SetColor(col);
        engine::Log::Info("Black Colorrrrr::" + col.ToString());
        matWall->SetName("n_" + std::to_string(engine::Random::Range(0, 1000)));
    }
    if (mats.empty())
        mats.push_back(matWall);
    else
        mats[0] = matWall;
    // Set as shared materials so that the walls go on pointing at the one wall material.
    own->SetSharedMaterials(std::move(mats));
}

// Gives the star's place in the part's own space for a shape name. The whole name must match,
// suffix included: "Figure_New_1_GG" is found, "Figure_New_1" is not and gives none.
std::optional<engine::Vector3> FigurePartManager::StarPosition(std::string_view n) {
    auto any = [&](std::initializer_list<std::string_view> names) {
        for (std::string_view s : names)
            if (s == n) return true;
        return false;
    };
    if (any({"Figure_New_1_GG", "Figure_New_10_GG", "Figure_New_11_GG", "Figure_New_12_GG"}))
        return engine::Vector3(0, 0.013f, 0);
    if (any({"Figure_New_2"})) return engine::Vector3(-0.0012f, 0.02f, 0);
    if (any({"Figure_New_3"})) return engine::Vector3(0, 0.018f, 0);
    if (any({"Figure_New_4", "Figure_New_13"})) return engine::Vector3(0, 0.011f, 0);
    if (any({"Figure_New_5", "Figure_New_10", "Figure_New_11"})) return engine::Vector3(0, 0.013f, 0);
    if (any({"Figure_New_6"})) return engine::Vector3(0, 0.012f, 0);
    if (any({"Figure_New_7_GG", "Figure_New_9_GG"})) return engine::Vector3(0, 0.016f, 0);
    if (any({"Figure_New_8_GG"})) return engine::Vector3(0, 0.023f, 0);
    if (any({"Figure_New_14"})) return engine::Vector3(0.0022f, 0.015f, 0);
    return std::nullopt;
}

std::shared_ptr<engine::Material> FigurePartManager::SharedWallMaterial() {
    return matWall && matWall->IsAlive() ? matWall : nullptr;
}

// The part is marked first, so smashing it counts a star even when there is no prefab to show.
// Without a current shape, or with one StarPosition doesn't list, the star stays in the pose it
// was created with.
void FigurePartManager::GenerateStar() {
    isStar = true;
    if (engine::SceneObject* prefab = starPrefab.get()) starObj = engine::Instantiate(*prefab, sceneObject());
    engine::SceneObject* star = starObj.get();
    if (!star) return;
    const FigureShapeManager* shapes = FigureShapeManager::Instance();
    const engine::SceneObject* shape =
        shapes ? shapes->FigureShapeGet(ManageStat::Instance()->LevelPlayPref()) : nullptr;
    if (!shape) return;
    if (std::optional<engine::Vector3> at = StarPosition(shape->name())) {
        star->transform().SetLocalPosition(*at);
        // The position is local but the rotation is the world's, so the star faces the same way
        // whichever angle round the ring its part has.
        star->transform().SetRotation(engine::Quaternion::Euler(0, 90, 90));
    }
}

engine::SceneObject* FigurePartManager::FigureInqMaker(engine::SceneObject* other, engine::Transform* parent,
                                                       BallMovingManager* /*bm*/, BallManager* b,
                                                       const engine::Vector3& rotation, bool forceCreate) {
    if (!other) return nullptr;
    const BallMovingManager* mover = other->GetComponentInParent<BallMovingManager>();
    // A marker under the ball carries no BallManager itself, so the ball is then sought among its
    // parents; with none found the splat is asked for without a colour.
    if (!b) b = other->GetComponentInParent<BallManager>();
    return PlaceSplat(other, parent, mover && mover->isMoved(), b ? b->ColorGet() : std::nullopt, rotation,
                      forceCreate);
}

void FigurePartManager::OnTriggerEnter(engine::Collider& other) {
    const BallManager* play = BallManager::Instance();
    if (!play || !play->isValue) return;
    engine::SceneObject* hit = other.sceneObject();
    BallManager* ball = hit->GetComponentInParent<BallManager>();
    // The pieces of a dead ball touch nothing.
    if (ball && ball->IsKilled()) return;

    // The mover is looked for on the touching object alone, while the ball above is also sought in
    // its parents. A child collider of the ball therefore has no mover here and can only paint,
    // never smash.
    BallMovingManager* mover = hit->GetComponent<BallMovingManager>();
    if (!mover || mover->isStopped()) {
        // The splat marker of a bouncing ball (or the ball resting on a wall) paints the part.
        FigureInqMaker(hit, &transform(), mover, hit->GetComponent<BallManager>(), engine::Vector3::zero(),
                       false);
        return;
    }

    // The driven ball smashes the floor.
    engine::SceneObject* up = sceneObject()->parent();
    FigureManager* figure = up ? up->GetComponent<FigureManager>() : nullptr;
    if (!figure) return;

    GameManager* gm = GameManager::Instance();
    // The second flag makes the star count once, however often the part is touched.
    if (isStar && !isStarCount) {
        isStarCount = true;
        if (engine::SceneObject* s = starObj.get(); s && gm) {
            // The star flies toward the counter for half a second and goes; the count shows at once.
            if (engine::SceneObject* target = gm->starParent.get()) {
                // The world position is kept on the change of parent, so the star sets off from
                // where it is seen.
                s->SetParent(target, true);
                engine::Tweens::Move(s, target->transform().position(), 1.0f);
            }
            engine::Destroy(s, 0.5);
        }
        if (gm) {
            gm->cntStar += 1;
            engine::Log::Info("StarCount:" + std::to_string(gm->cntStar));
            SoundsSystemManager::IsPlay("Star", 0);
            if (engine::Text* label = gm->starTxt.get()) label->text = std::to_string(gm->cntStar);
        }
    }
    // A setting never stored reads as 0, so vibration is on until it is muted.
    if (engine::Application::isAndroid() && engine::Prefs::GetInt("vibro_mute", 0) == 0)
        engine::Haptics::Vibrate(10);
    // The minimum is taken for each coordinate, so the lowest floor wins whatever the order of
    // contacts: with a height of 3 held, a floor at 4 leaves it at 3.
    mover->EndKillPos(engine::Vector3::Min(mover->EndKillPos(), figure->transform().position()));
    // This moves the part out of its floor and under the tower, so whatever needs the floor as the
    // part's parent has to come before it.
    figure->EnterTriggerFigure(this, engine::Vector3::zero());
    if (ball) ball->CntKiller(ball->CntKiller() + 1);
}

void FigurePartManager::OnCollisionEnter(const engine::Collision& collision) {
    if (!isWall || !collision.sceneObject) return;
    // Like every contact of a part, a wall's counts only while play is enabled: a finger that
    // reaches the play area before the menu has started play must not end the round.
    const BallManager* play = BallManager::Instance();
    if (!play || !play->isValue) return;
    engine::SceneObject* hit = collision.sceneObject;
    BallMovingManager* mover = hit->GetComponent<BallMovingManager>();
    // A ball that isn't being driven may touch a wall without consequence.
    if (!mover || !mover->isMoved()) return;
    BallManager* ball = hit->GetComponent<BallManager>();
    // In fire mode a wall is smashed like a free part.
    if (ball && ball->IsFireMode()) {
        // The trigger path runs its own checks on this collider again. The return after it keeps
        // the ball from also being stopped by the wall.
        if (collision.collider) OnTriggerEnter(*collision.collider);
        return;
    }
    engine::SceneObject* up = sceneObject()->parent();
    FigureManager* figure = up ? up->GetComponent<FigureManager>() : nullptr;
    if (figure && figure->IsKilled()) return;
    if (figure) figure->FigureScaleEffect();
    mover->SphereWall();
    // The splat is placed at the ball's marker, and after SphereWall, so FigureInqMaker reads the
    // moved state as that call left it.
    if (Decel* marker = hit->GetComponentInChildren<Decel>())
        FigureInqMaker(marker->sceneObject(), &transform(), mover, ball, engine::Vector3::zero(), true);
}

}  // namespace spindle
