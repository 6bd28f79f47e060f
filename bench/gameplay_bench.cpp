// Building a tower: RoadManager::RoadMade on the real "Play" scene's templates (ring segments with
// two materials, convex-hull colliders, frozen bodies, stars), for level 1 (40 floors) and for a
// late level (200 floors). The old tower goes in the frame after each build, outside the timing,
// as it does in the game (a restart clears the tower, and the frame's end destroys it).

#include <benchmark/benchmark.h>

#include <vector>

#include "gameplay/FigureShapeManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/RoadManager.h"
#include "gameplay/SkinMananger.h"
#include "platform/core/Engine.h"
#include "platform/store/PreferenceStore.h"
#include "scenes/PlayScene.h"

namespace {

constexpr int kFramesBetweenBuilds = 30;

// glibc sorts the chunks freed with the old tower at the next large request. In the game that is one
// of the round's own frames (an interface draw list, a decal mesh); a headless bench frame makes none,
// so the next build would pay for tidying up after the last one. One large request settles the heap.
void SettleHeap() {
    std::vector<char> large(64 * 1024);
    benchmark::DoNotOptimize(large.data());
}

struct PlayWorld {
    engine::PreferenceStore store{""};
    engine::Engine engine;
    spindle::RoadManager* road = nullptr;

    PlayWorld() {
        engine::PreferenceStore::SetCurrent(&store);
        engine.RegisterScene("Play", spindle::BuildPlayScene);
        engine.LoadSceneNow("Play");
        engine.RunFrames(2);
        road = spindle::GameManager::Instance()->roadBuilderObj.get();
    }
    ~PlayWorld() { engine::PreferenceStore::SetCurrent(nullptr); }
};

void BuildTower(benchmark::State& state, int level) {
    PlayWorld w;
    const spindle::ColorSkinManger palette = spindle::SkinMananger::Instance()->GiveScreen(level);
    engine::SceneObject* figure = spindle::FigureShapeManager::Instance()->FigureShapeGet(level);
    int floors = 0;
    for (auto _ : state) {
        floors = w.road->RoadMade(level, palette, figure);
        benchmark::DoNotOptimize(floors);
        // The frame's end destroys the previous tower; the round's frames then run on before the
        // next restart.
        state.PauseTiming();
        w.engine.RunFrames(kFramesBetweenBuilds);
        SettleHeap();
        state.ResumeTiming();
    }
    state.counters["floors"] = floors;
}

// Level 1: the first layout, 40 floors.
void BM_RoadMade40(benchmark::State& state) {
    BuildTower(state, 1);
}
// Far past the first layouts: 200 floors. Figure to reach: under 2 ms.
void BM_RoadMade200_target_under2ms(benchmark::State& state) {
    BuildTower(state, 500);
}

}  // namespace

BENCHMARK(BM_RoadMade40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoadMade200_target_under2ms)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
