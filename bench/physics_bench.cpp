// Physics cost of a frame of play: a tower of 200 floors of ten frozen parts with the top 30 on,
// turning, and the ball driven down through it at 6 units/s. Each part the ball enters smashes its
// floor the way the game does (constraints off, flung out spinning, collider off, layer KILLED,
// out of the floor, gone after 3 s) and switches on the next hidden floor, so about 30 floors stand
// ahead of the ball all the time, and some 600 smashed parts are in the air. One iteration is one
// frame at 60 fps (five frames in six make a physics step).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace engine;

namespace {

constexpr int kFloors = 200;
constexpr int kActive = 30;
constexpr float kSpacing = 0.28f;

CollisionMeshPtr SectorMesh() {
    auto m = std::make_shared<CollisionMesh>();
    const int steps = 8;
    for (int i = 0; i <= steps; ++i) {
        float a = (-18.0f + 36.0f * i / steps) * 3.14159265f / 180.0f;
        for (float r : {0.3f, 1.0f})
            for (float y : {0.0f, -0.1f}) m->vertices.push_back({r * std::cos(a), y, r * std::sin(a)});
    }
    return m;
}

class Ball : public ComponentT<Ball> {};

class Spin : public ComponentT<Spin> {
public:
    float speed = 1;
    void Update() override {
        transform().SetLocalRotation(Quaternion::Euler(0, Time::time() * speed * 57.2958f, 0));
    }
};

class TowerPart : public ComponentT<TowerPart> {
public:
    bool smash = true;
    void OnTriggerEnter(Collider& other) override {
        if (!smash || !other.GetComponent<Ball>()) return;
        SceneObject* floor = sceneObject()->parent();
        if (!floor || floor->childCount() == 0) return;
        SceneObject* tower = floor->parent();
        while (floor->childCount() > 0) {
            SceneObject* p = floor->GetChild(0);
            auto* rb = p->GetComponent<Rigidbody>();
            rb->SetConstraints(RigidbodyConstraints::None);
            Vector3 side = p->transform().position().x < 0 ? Vector3::left() : Vector3::right();
            rb->SetVelocity((side + Vector3::up() + Vector3::forward()) * 8);
            rb->SetAngularVelocity({300, -200, 100});
            p->GetComponent<Collider>()->SetEnabled(false);
            p->SetLayer(LayerMask::kKilled);
            p->SetParent(tower);
            Destroy(p, 3);
        }
        Destroy(floor, 1);
        for (size_t i = 0; i < tower->childCount(); ++i)
            if (SceneObject* f = tower->GetChild(i); !f->activeSelf()) {
                f->SetActive(true);
                break;
            }
    }
};

struct Play {
    Play(bool turning, bool smash) {
        auto mesh = SectorMesh();
        SceneObject* tower = SceneObject::Create("tower");
        if (turning) tower->AddComponent<Spin>();
        for (int k = 0; k < kFloors; ++k) {
            SceneObject* floor = SceneObject::Create("floor", tower);
            floor->transform().SetLocalPosition({0, -kSpacing * k, 0});
            floor->transform().SetLocalRotation(Quaternion::Euler(0, 2.0f * k * 57.2958f, 0));
            for (int j = 0; j < 10; ++j) {
                SceneObject* part = SceneObject::Create("part", floor);
                part->transform().SetLocalRotation(Quaternion::Euler(0, 36.0f * j, 0));
                part->transform().SetLocalScale({1, 1, 1});
                part->AddComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeAll);
                auto* c = part->AddComponent<MeshCollider>();
                c->SetSharedMesh(mesh);
                c->SetIsTrigger(true);
                part->AddComponent<TowerPart>()->smash = smash;
            }
            floor->SetActive(k < kActive);
        }
        ball = SceneObject::Create("ball");
        ball->transform().SetPosition({0.65f, 0.3f, 0});
        auto* rb = ball->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
        ball->AddComponent<SphereCollider>()->SetRadius(0.1f);
        ball->AddComponent<Ball>();
        rb->SetVelocity(Vector3::down() * 6);
        // Into the steady state: three seconds of smashing, so the debris of the first floors is
        // already going as new debris comes.
        engine.RunFrames(200);
    }
    bool done() const { return ball->transform().position().y < -kSpacing * (kFloors - 5); }

    Engine engine;
    SceneObject* ball = nullptr;
};

// One iteration is one frame; the physics steps among them are timed on their own too (step_us),
// with the parts in the air counted at each.
void RunPlay(benchmark::State& state, bool turning, bool smash) {
    auto play = std::make_unique<Play>(turning, smash);
    play->engine.System<PhysicsWorld>().TakeStepTimes();
    double stepMs = 0, flying = 0;
    int steps = 0;
    for (auto _ : state) {
        play->engine.Frame();
        state.PauseTiming();
        PhysicsWorld& world = play->engine.System<PhysicsWorld>();
        for (float ms : world.TakeStepTimes()) {
            stepMs += ms;
            flying += world.stats().flyers;
            ++steps;
        }
        if (play->done()) {
            play.reset();
            play = std::make_unique<Play>(turning, smash);
            play->engine.System<PhysicsWorld>().TakeStepTimes();
        }
        state.ResumeTiming();
    }
    auto s = play->engine.System<PhysicsWorld>().stats();
    state.counters["colliders"] = s.colliders;
    state.counters["bodies"] = s.bodies;
    state.counters["step_us"] = steps ? stepMs * 1000 / steps : 0;
    state.counters["flying"] = steps ? flying / steps : 0;
}

// Figure to reach: a physics step under 80 microseconds with some 600 parts in the air.
void BM_DrivenBallTurningTower_target_stepUnder80us(benchmark::State& state) {
    RunPlay(state, true, true);
}
void BM_DrivenBallStillTower(benchmark::State& state) {
    RunPlay(state, false, true);
}
// The ball driven through turning floors without smashing them: the parts and the ball alone.
void BM_DrivenBallNoDebris(benchmark::State& state) {
    RunPlay(state, true, false);
}

// Medians of several runs; the fastest run is shown too, as the machine may be busy with other work.
double Fastest(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

}  // namespace

BENCHMARK(BM_DrivenBallTurningTower_target_stepUnder80us)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ComputeStatistics("min", Fastest)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DrivenBallStillTower)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ComputeStatistics("min", Fastest)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DrivenBallNoDebris)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ComputeStatistics("min", Fastest)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
