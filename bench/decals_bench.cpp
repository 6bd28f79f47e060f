// Cost of one paint splat build in the middle of play, on the real "Play" scene: level 1's tower of
// ring floors made from the scene's own figure template (its profiled segment mesh, two materials,
// a star), the pipe, the ball, the finish ring and the backdrop, with a splat placed from the ball's
// marker on the top floor's part under the ball as a bounce places it. Also the weld alone on 2,000
// points, grid against the plain scan.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "decals/DecalDotManager.h"
#include "decals/Decel.h"
#include "decals/ManageDecal.h"
#include "decals/MashMaker.h"
#include "decals/UtilsDecalManage.h"
#include "gameplay/BallManager.h"
#include "gameplay/FigurePartManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/RoadManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/PreferenceStore.h"
#include "scenes/PlayScene.h"

using namespace engine;

namespace {

struct Tower {
    PreferenceStore store{""};
    Engine engine;
    SceneObject* tower = nullptr;  // the turning object that holds the floors
    spindle::ManageDecal* splat = nullptr;

    Tower() {
        PreferenceStore::SetCurrent(&store);
        engine.RegisterScene("Play", spindle::BuildPlayScene);
        engine.LoadSceneNow("Play");
        engine.RunFrames(2);
        spindle::GameManager* round = spindle::GameManager::Instance();
        tower = round->roadBuilderObj->partObj.get();
        SceneObject* ball = engine.FindObject("Ball");
        SceneObject* marker = ball->GetComponentInChildren<spindle::Decel>()->sceneObject();

        // The top floor's part straight under the ball.
        SceneObject* part = nullptr;
        const Vector3 from = ball->transform().position() + Vector3{0, 2, 0};
        for (const RaycastHit& hit : Physics::RaycastAll(from, Vector3::down(), 4)) {
            auto* p = hit.sceneObject()
                          ? hit.sceneObject()->GetComponentInParent<spindle::FigurePartManager>()
                          : nullptr;
            if (p && p->sceneObject()->parent() == tower->GetChild(0)) part = p->sceneObject();
        }
        if (!part) part = tower->GetChild(0)->GetChild(0);
        SceneObject* placed = spindle::FigurePartManager::FigureInqMaker(
            marker, &part->transform(), nullptr, ball->GetComponent<spindle::BallManager>(), Vector3::zero(),
            true);
        splat = placed->GetComponent<spindle::ManageDecal>();
        // At the bottom of a bounce, of middle size and turn, so every run measures the same mark.
        const Vector3 at = ball->transform().position();
        placed->transform().SetPosition({at.x, 0.02f, at.z});
        placed->transform().SetLocalScale({0.0057f, 0.0057f, 0.0057f});
        placed->transform().SetLocalRotation(Quaternion::Euler(0, 0, 23));
        splat->BuildAndSetDirty();
    }
    ~Tower() { PreferenceStore::SetCurrent(nullptr); }

    int vertices() const { return splat->GetComponent<MeshFilter>()->sharedMesh()->vertexCount(); }
    // What the build reads: the scene's renderers, the floors shown, the selected holders and
    // their triangles.
    void Count(benchmark::State& state) const {
        size_t triangles = 0;
        const auto holders = spindle::UtilsDecalManage::GetAffectedObjects(*splat);
        for (auto* f : holders) triangles += f->sharedMesh()->triangles().size() / 3;
        int floors = 0;
        for (size_t i = 0; i < tower->childCount(); ++i)
            if (tower->GetChild(i)->activeInHierarchy()) ++floors;
        state.counters["renderers"] = static_cast<double>(MeshRenderer::All().size());
        state.counters["floors"] = floors;
        state.counters["holders"] = static_cast<double>(holders.size());
        state.counters["triangles"] = static_cast<double>(triangles);
        state.counters["vertices"] = vertices();
    }
};

void BM_SplatBuildOnTowerPart(benchmark::State& state) {
    Tower t;
    for (auto _ : state) t.splat->BuildAndSetDirty();
    t.Count(state);
}
BENCHMARK(BM_SplatBuildOnTowerPart)->Unit(benchmark::kMicrosecond);

// The tower turns every frame, so every part's world matrix is stale when the splat is built.
void BM_SplatBuildOnTurningTower(benchmark::State& state) {
    Tower t;
    float angle = 0;
    for (auto _ : state) {
        state.PauseTiming();
        angle += 1.0f;
        t.tower->transform().SetRotation(Quaternion::Euler(0, angle, 0));
        state.ResumeTiming();
        t.splat->BuildAndSetDirty();
    }
    t.Count(state);
}
BENCHMARK(BM_SplatBuildOnTurningTower)->Unit(benchmark::kMicrosecond);

// 700 triangles (2,100 points) around 540 centres, most jittered within the weld distance.
std::vector<std::vector<Vector3>> WeldInput() {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> box(-0.5f, 0.5f), jitter(-0.008f, 0.008f), unit(0, 1);
    std::vector<Vector3> centres;
    for (int i = 0; i < 540; ++i) centres.push_back({box(rng), box(rng), box(rng)});
    std::vector<std::vector<Vector3>> polys;
    for (int i = 0; i < 700; ++i) {
        std::vector<Vector3> poly;
        for (int k = 0; k < 3; ++k) {
            Vector3 p = centres[rng() % centres.size()];
            if (unit(rng) < 0.7f)
                p += Vector3{jitter(rng), jitter(rng), jitter(rng)};
            else
                p = {box(rng), box(rng), box(rng)};
            poly.push_back(p);
        }
        polys.push_back(poly);
    }
    return polys;
}

void RunWeld(benchmark::State& state, spindle::WeldSearch search) {
    const auto polys = WeldInput();
    spindle::MashMaker made(search);
    for (auto _ : state) {
        made.Clear();
        for (const auto& p : polys) made.AddPolygon(p);
        benchmark::DoNotOptimize(made.weldedVertices().data());
    }
    state.counters["vertices"] = static_cast<double>(made.weldedVertices().size());
}
void BM_Weld2000Grid(benchmark::State& state) {
    RunWeld(state, spindle::WeldSearch::Grid);
}
void BM_Weld2000Linear(benchmark::State& state) {
    RunWeld(state, spindle::WeldSearch::Linear);
}
BENCHMARK(BM_Weld2000Grid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Weld2000Linear)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
