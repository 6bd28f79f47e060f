// Cost of one paint splat build in the middle of play: selection among a full 30-floor tower of
// ten-part ring floors, clipping of the parts under the splat, and welding, on a part set up as
// in the Play scene (origin on the tower axis, local z down, local y out along the segment,
// scale 50, mesh modelled in hundredths). Also the weld alone on 2,000 points, grid against the
// plain scan.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "decals/DecalDotManager.h"
#include "decals/DecalPlacement.h"
#include "decals/Decel.h"
#include "decals/ManageDecal.h"
#include "decals/MashMaker.h"
#include "decals/SplatTemplate.h"
#include "decals/UtilsDecalManage.h"
#include "platform/core/Engine.h"
#include "platform/math/Mathf.h"
#include "platform/render/Primitives.h"

using namespace engine;

namespace {

constexpr int kFloors = 30;
constexpr int kParts = 10;
constexpr float kSpacing = 0.28f;
const Vector3 kAxis{0, 0, 0.6f};

// A ring segment of 36 degrees around local y, in hundredths of a unit: radii 0.25 to 0.9 and
// 0.1 thick below its top (local z grows downward). 12 x 6 cells on top and bottom, with walls:
// 360 triangles.
std::shared_ptr<Mesh> RingSegment() {
    constexpr int kArc = 12, kRad = 6;
    constexpr float r0 = 0.25f / 50, r1 = 0.9f / 50, depth = 0.1f / 50;
    std::vector<Vector3> v;
    std::vector<int> t;
    auto at = [&](int i, int j, float z) {
        const float a = (-18.0f + 36.0f * static_cast<float>(i) / kArc) * Mathf::Deg2Rad;
        const float r = r0 + (r1 - r0) * static_cast<float>(j) / kRad;
        return Vector3{r * std::sin(a), r * std::cos(a), z};
    };
    auto quad = [&](Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
        const int base = static_cast<int>(v.size());
        v.insert(v.end(), {a, b, c, d});
        // a, b, c, d run counter-clockwise seen from the front: clockwise is the engine's front.
        t.insert(t.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    };
    for (int i = 0; i < kArc; ++i)
        for (int j = 0; j < kRad; ++j) {
            // Top (z = 0, front toward -z) and bottom (front toward +z).
            quad(at(i, j, 0), at(i + 1, j, 0), at(i + 1, j + 1, 0), at(i, j + 1, 0));
            quad(at(i, j, depth), at(i, j + 1, depth), at(i + 1, j + 1, depth), at(i + 1, j, depth));
        }
    for (int i = 0; i < kArc; ++i) {
        quad(at(i, kRad, 0), at(i + 1, kRad, 0), at(i + 1, kRad, depth), at(i, kRad, depth));
        quad(at(i, 0, 0), at(i, 0, depth), at(i + 1, 0, depth), at(i + 1, 0, 0));
    }
    for (int j = 0; j < kRad; ++j) {
        quad(at(0, j, 0), at(0, j + 1, 0), at(0, j + 1, depth), at(0, j, depth));
        quad(at(kArc, j, 0), at(kArc, j, depth), at(kArc, j + 1, depth), at(kArc, j + 1, 0));
    }
    auto mesh = Mesh::Create("RingSegment");
    mesh->SetVertices(std::move(v));
    mesh->SetTriangles(t);
    mesh->RecalculateNormals();
    return mesh;
}

struct Tower {
    Engine engine;
    SceneObject* tower = nullptr;
    spindle::ManageDecal* splat = nullptr;

    Tower() {
        auto segment = RingSegment();
        auto material = Material::Create(Shading::Lit, "Floor");
        tower = SceneObject::Create("Tower");
        tower->transform().SetPosition(kAxis);
        SceneObject* hit = nullptr;
        for (int k = 0; k < kFloors; ++k) {
            SceneObject* floor = SceneObject::Create("Floor", tower);
            floor->transform().SetLocalPosition({0, -kSpacing * static_cast<float>(k), 0});
            floor->transform().SetLocalRotation(Quaternion::Euler(0, 7.0f * static_cast<float>(k), 0));
            for (int j = 0; j < kParts; ++j) {
                SceneObject* part = Primitives::CreateObject("Part", segment, material, floor);
                part->transform().SetLocalRotation(
                    Quaternion::Euler(90, 180.0f + 36.0f * static_cast<float>(j), 0));
                part->transform().SetLocalScale({50, 50, 50});
                if (k == 0 && j == 0) hit = part;
            }
        }
        // The central pipe and the ball (its foot on floor 0's top, right above the splat).
        Primitives::CreateObject("Pipe", Primitives::Cylinder(), material, tower)
            ->transform()
            .SetLocalScale({0.4f, 10, 0.4f});
        SceneObject* ball = Primitives::CreateObject("Ball", Primitives::Sphere(), material);
        ball->transform().SetPosition({0, 0.15f, 0});
        ball->transform().SetLocalScale({0.3f, 0.3f, 0.3f});
        SceneObject* marker = SceneObject::Create("Marker", ball);
        marker->AddComponent<spindle::Decel>()->decelObj = spindle::BuildSplatTemplate();
        marker->transform().SetPosition({0, 0, 0});

        SceneObject* placed =
            spindle::PlaceSplat(marker, &hit->transform(), false, Color(1, 0.3f, 0.1f, 1), {}, false);
        splat = placed->GetComponent<spindle::ManageDecal>();
        // A splat of middle size, so every run measures the same mark.
        placed->transform().SetLocalScale({0.0057f, 0.0057f, 0.0057f});
        placed->transform().SetLocalRotation(Quaternion::Euler(0, 0, 23));
        splat->BuildAndSetDirty();
    }
    int vertices() const { return splat->GetComponent<MeshFilter>()->sharedMesh()->vertexCount(); }
    // What the build reads: the selected holders and their triangles.
    void Count(benchmark::State& state) const {
        size_t triangles = 0;
        const auto holders = spindle::UtilsDecalManage::GetAffectedObjects(*splat);
        for (auto* f : holders) triangles += f->sharedMesh()->triangles().size() / 3;
        state.counters["renderers"] = static_cast<double>(MeshRenderer::All().size());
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
        t.tower->transform().SetLocalRotation(Quaternion::Euler(0, angle, 0));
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
