#include "gameplay/FigurePartManager.h"

#include <string>

#include "gameplay/FigureManager.h"
#include "gameplay/FigureShapeManager.h"
#include "gameplay/GameLog.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "progress/ManageStat.h"

namespace spindle {

namespace {

void ColourBothMaterials(engine::MeshRenderer& r, const engine::Color& col) {
    std::vector<std::shared_ptr<engine::Material>> mats = r.materials();
    for (size_t i = 0; i < mats.size() && i < 2; ++i)
        if (mats[i]) mats[i]->SetColor(col);
}

}  // namespace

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
    isWall = true;
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetIsTrigger(false);
    engine::MeshRenderer* own = GetComponent<engine::MeshRenderer>();
    engine::MeshRenderer* coloured = meshR.get();
    if (coloured && coloured != own) ColourBothMaterials(*coloured, col);
    if (!own) return;
    // Both materials take `col`, then the main one gives way to the one wall material; the main
    // material's own copy would be dropped at once, so only the second gets one.
    std::vector<std::shared_ptr<engine::Material>> mats = own->sharedMaterials();
    if (coloured == own && mats.size() > 1 && mats[1]) {
        // A copy of the floor shares the first part's materials: the wall takes its own.
        if (!own->hasInstance(1)) {
            auto trim = mats[1]->Copy();
            trim->SetName(mats[1]->name() + " (Instance)");
            mats[1] = trim;
        }
        mats[1]->SetColor(col);
    }
    // A destroyed wall material (a new engine, a cleaned-up scene) is made again.
    if (!matWall || !matWall->IsAlive()) {
        matWall = !mats.empty() && mats[0] ? mats[0]->Copy() : engine::Material::Create(engine::Shading::Lit);
        matWall->SetColor(col);
        engine::Log::Info("Black Colorrrrr::" + col.ToString());
        matWall->SetName("n_" + std::to_string(engine::Random::Range(0, 1000)));
    }
    if (mats.empty())
        mats.push_back(matWall);
    else
        mats[0] = matWall;
    own->SetSharedMaterials(std::move(mats));
}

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
        star->transform().SetRotation(engine::Quaternion::Euler(0, 90, 90));
    }
}

}  // namespace spindle
