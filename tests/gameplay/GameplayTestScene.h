#pragma once
// A small tower world for the gameplay tests: an engine with an in-memory store, figure templates
// built like the scene's (one part with two materials, a convex trigger collider, a frozen body and
// a star template), a finish ring template, and a tower builder over a pipe and a floor parent.

#include <memory>
#include <string>
#include <vector>

#include "gameplay/BallEffectManager.h"
#include "gameplay/ColorSkinManger.h"
#include "gameplay/FigureManager.h"
#include "gameplay/FigurePartManager.h"
#include "gameplay/FigureShapeManager.h"
#include "gameplay/RoadManager.h"
#include "platform/core/Engine.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/store/PreferenceStore.h"

namespace gameplaytest {

using namespace engine;
using namespace spindle;

// A flat slab for the hull: enough geometry for the physics world.
inline CollisionMeshPtr SlabMesh() {
    auto m = std::make_shared<CollisionMesh>();
    m->name = "slab";
    for (float x : {-0.004f, 0.004f})
        for (float y : {0.0065f, 0.0195f})
            for (float z : {0.0f, -0.002f}) m->vertices.push_back({x, y, z});
    m->indices = {0, 1, 2, 1, 3, 2, 4, 6, 5, 5, 6, 7};
    return m;
}

inline ColorSkinManger TestPalette() {
    ColorSkinManger c;
    c.col1 = {0.9f, 0.95f, 1, 1};
    c.col2 = {0.6f, 0.8f, 1, 1};
    c.col3 = {0.1f, 0.1f, 0.12f, 1};
    c.col4 = {1, 0.5f, 0.25f, 1};
    c.col5 = {1, 0, 0, 1};
    c.col6 = {0, 0, 1, 1};
    c.col7 = {1, 1, 1, 1};
    return c;
}

struct TowerWorld {
    PreferenceStore store{""};
    Engine engine{EngineConfig{1.0 / 64.0, 12345}};
    std::shared_ptr<Mesh> partMesh = Primitives::Cube();
    SceneObject* star = nullptr;
    SceneObject* ring = nullptr;
    SceneObject* tower = nullptr;
    SceneObject* pipe = nullptr;
    SceneObject* parts = nullptr;
    RoadManager* road = nullptr;

    TowerWorld() {
        PreferenceStore::SetCurrent(&store);
        star = SceneObject::CreateTemplate("Star");
        ring = SceneObject::CreateTemplate("FinishCircle");
        SceneObject::CreateTemplate("RingBody", ring)->AddComponent<BallEffectManager>();
        tower = SceneObject::Create("Tower");
        tower->transform().SetPosition({0, 0, 0.6f});
        pipe = SceneObject::Create("Pipe", tower);
        parts = SceneObject::Create("TowerParts", tower);
        road = tower->AddComponent<RoadManager>();
        road->pipeObj = pipe;
        road->partObj = parts;
        road->finishCircle = {ring};
        road->roadSetting = {ManageRoadSettings{}};
        road->roadRotateSetting = {ManageRoadSettings{}};
    }
    ~TowerWorld() { PreferenceStore::SetCurrent(nullptr); }

    // A figure template of `parts` parts named `name`, built like the scene's.
    SceneObject* Figure(const std::string& name, int partCount) {
        SceneObject* figure = SceneObject::CreateTemplate(name);
        auto* manager = figure->AddComponent<FigureManager>();
        manager->partCnt = partCount;
        figure->AddComponent<BallEffectManager>();
        SceneObject* part = SceneObject::CreateTemplate("Part", figure);
        part->transform().SetLocalRotation(Quaternion::Euler(-90, 0, 0));
        part->transform().SetLocalScale({50, 50, 50});
        auto* p = part->AddComponent<FigurePartManager>();
        part->AddComponent<MeshFilter>(partMesh);
        auto* renderer = part->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterials(
            {Material::Create(Shading::Lit, name + "_Top"), Material::Create(Shading::Lit, name + "_Trim")});
        auto* collider = part->AddComponent<MeshCollider>();
        collider->SetSharedMesh(SlabMesh());
        collider->SetIsTrigger(true);
        part->AddComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeAll);
        p->figManager = manager;
        p->starPrefab = star;
        p->meshR = renderer;
        return figure;
    }

    // The floors (finish ring excluded) of the tower built last.
    std::vector<SceneObject*> Floors() const {
        std::vector<SceneObject*> out;
        for (auto& c : parts->children())
            if (c->GetComponent<FigureManager>()) out.push_back(c);
        return out;
    }
};

inline std::vector<FigurePartManager*> PartsOf(const SceneObject* floor) {
    return floor->GetComponentsInChildren<FigurePartManager>(true);
}

inline int WallsOf(const SceneObject* floor) {
    int n = 0;
    for (auto* p : PartsOf(floor)) n += p->IsWall() ? 1 : 0;
    return n;
}

}  // namespace gameplaytest
