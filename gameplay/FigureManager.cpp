#include "gameplay/FigureManager.h"

#include <algorithm>
#include <string>

#include "feedback/SoundsSystemManager.h"
#include "gameplay/BallEffectManager.h"
#include "gameplay/BallManager.h"
#include "gameplay/FigurePartManager.h"
#include "gameplay/GameLog.h"
#include "gameplay/GameManager.h"
#include "gameplay/RotationOnTransformScale.h"
#include "gameplay/SmashEffectManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace spindle {

engine::SceneObject* FigureManager::ObjFind() const {
    return sceneObject()->GetChild(0);
}

void FigureManager::ColorSets(const engine::Color& c1) {
    col1 = c1;
    col2 = engine::Color::black();
    if (sceneObject()->childCount() == 1) FigureMakeObj(col1);
}

void FigureManager::FigureMakeObj(const engine::Color& col) {
    engine::SceneObject* first = ObjFind();
    if (!first) return;
    if (auto* part = first->GetComponent<FigurePartManager>()) part->FigureColorSet(col);
    // The turn about the world's vertical through the figure's origin, worked in the figure's own
    // space (the copies are its children): the same pose as turning each copy in the world, for a
    // small part of the cost, which counts for the thousands of parts of a long tower.
    const engine::Vector3 axis = engine::Quaternion::Inverse(transform().rotation()) * engine::Vector3::up();
    const engine::Vector3 firstPos = first->transform().localPosition();
    const engine::Quaternion firstRot = first->transform().localRotation();
    figurePart.reserve(figurePart.size() + static_cast<size_t>(std::max(0, partCnt - 1)));
    for (int i = 1; i < partCnt; ++i) {
        // Copies share the first part's coloured materials until they are made walls.
        engine::SceneObject* copy = engine::Instantiate(*first, sceneObject());
        const engine::Quaternion turn =
            engine::Quaternion::AngleAxis(360.0f / static_cast<float>(partCnt) * static_cast<float>(i), axis);
        copy->transform().SetLocalPositionAndRotation(turn * firstPos, (turn * firstRot).normalized());
        if (auto* part = copy->GetComponent<FigurePartManager>()) figurePart.emplace_back(part);
        LogInfo([&] { return "PartCount" + std::to_string(partCnt); });
        LogInfo([&] { return "Level No : " + std::to_string(i); });
        LogInfo([&] { return "ShapeMesh Color::" + col.ToString(); });
    }
}

void FigureManager::FigureMaskSet(const std::vector<int>& fig, const engine::Color& color1,
                                  const engine::Color& color2) {
    col1 = color1;
    col2 = color2;
    LogInfo([&] { return "fig Set : " + std::to_string(fig.size()); });
    if (sceneObject()->childCount() == 1) FigureMakeObj(col1);

    std::vector<FigurePartManager*> free;
    const size_t n = std::min(fig.size(), figurePart.size());
    for (size_t k = 0; k < n; ++k) {
        LogInfo([&] { return "i : " + std::to_string(fig[k]); });
        int r = engine::Random::Range(0, 10);
        FigurePartManager* part = figurePart[k].get();
        if (fig[k] == 0) {
            LogInfo([&] { return "Random Star::" + std::to_string(r); });
            if (part) free.push_back(part);
        } else if (fig[k] == 1) {
            LogInfo([&] { return "Mask::->" + std::to_string(fig.size()); });
            if (part) part->FigureWallSet(col2);
        }
    }
    if (!free.empty())
        free[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(free.size())))]->GenerateStar();
}

void FigureManager::EnterTriggerFigure(FigurePartManager* /*figPart*/, const engine::Vector3& /*cnt*/) {
    FigureDie();
    if (GameManager* gm = GameManager::Instance()) gm->BrickDie();
}

void FigureManager::FigureDie() {
    isKill = true;
    engine::SceneObject* self = sceneObject();
    // The parts leave the figure below, so the list is taken first.
    std::vector<engine::SceneObject*> parts;
    parts.assign(self->children().begin(), self->children().end());

    bool materialGiven = false;
    for (engine::SceneObject* part : parts) {
        if (auto* body = part->GetComponent<engine::Rigidbody>()) {
            body->SetConstraints(engine::RigidbodyConstraints::None);
            // The side the part lies on: its origin sits on the tower's axis, so the point that
            // tells is out along the segment's middle (its local y), not the origin itself.
            const engine::Transform& t = part->transform();
            const float outX = t.position().x + t.TransformDirection(engine::Vector3::up()).x;
            const engine::Vector3 side = outX < 0 ? engine::Vector3::left() : engine::Vector3::right();
            body->SetVelocity((side + engine::Vector3::up() + engine::Vector3::forward()) * 8.0f);
            const float x = static_cast<float>(engine::Random::Range(-600, 600));
            const float y = static_cast<float>(engine::Random::Range(-600, 600));
            const float z = static_cast<float>(engine::Random::Range(-600, 600));
            body->SetAngularVelocity({x, y, z});
        }
        if (auto* collider = part->GetComponent<engine::Collider>()) collider->SetEnabled(false);
        part->SetLayer(engine::LayerMask::kKilled);
        const auto* info = part->GetComponent<FigurePartManager>();
        if (!materialGiven && !(info && info->IsWall()))
            if (auto* r = part->GetComponent<engine::MeshRenderer>())
                if (std::shared_ptr<engine::Material> m = r->sharedMaterial()) {
                    materialGiven = true;
                    engine::Destroy(m.get(), 2);
                }
        engine::Destroy(part, 3);
    }
    // Out of the turning floor, so the parts fall free of the tower.
    engine::SceneObject* tower = self->parent() ? self->parent()->parent() : nullptr;
    for (engine::SceneObject* part : parts) part->SetParent(tower, true);
    engine::Destroy(self, 1);

    // Where the ball broke through: under it, at the floor's height.
    if (const engine::SceneObject* effect = smashEffect.get())
        if (const BallManager* ball = BallManager::Instance()) {
            engine::SceneObject* burst = engine::Instantiate(*effect, tower);
            const engine::Vector3 at = ball->transform().position();
            burst->transform().SetPosition({at.x, transform().position().y, at.z});
            if (auto* look = burst->GetComponent<SmashEffectManager>()) look->Burst(col1);
        }
}

void FigureManager::FigureScaleEffect() {
    auto* fx = GetComponent<BallEffectManager>();
    if (!fx || fx->ThisEffect()) return;
    const engine::Vector3 now = transform().localScale();
    const engine::Vector3 wide{now.x * 1.2f, now.y, now.z * 1.2f};
    fx->EffectPlus(std::make_shared<RotationOnTransformScale>(now, wide, 0.1f, false));
    fx->EffectPlus(std::make_shared<RotationOnTransformScale>(wide, now, 0.15f, false));
    SoundsSystemManager::IsPlay("Ball2", 0);
}

}  // namespace spindle
