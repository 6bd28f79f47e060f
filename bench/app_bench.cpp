// Whole-game figures: start-up to the first frame and peak memory of a headless run of the real
// binary, the draw calls of a frame of the "Play" scene as the renderer batches it, and the frames
// per second of the real window on a software rasteriser (under xvfb-run, when it is installed).
// Each benchmark's name carries the figure it is to reach.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/GameProcess.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/store/PreferenceStore.h"
#include "scenes/PlayScene.h"

namespace {

// Start-up to the first frame, from a fresh data directory (nothing kept from an earlier run).
void StartupToFirstFrame(benchmark::State& state, const std::vector<std::string>& extra) {
    bench::DataDir dir;
    std::vector<std::string> args{"--headless", "--frames", "1", "--seed", "1", "--data-dir", dir.str()};
    args.insert(args.end(), extra.begin(), extra.end());
    long peak = 0;
    for (auto _ : state) {
        dir.Reset();
        const bench::GameRun r = bench::RunGame(SC_GAME_BINARY, args);
        if (r.exitCode != 0) state.SkipWithError("the game did not exit cleanly");
        state.SetIterationTime(r.seconds);
        peak = std::max(peak, r.maxRssKb);
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
}

void BM_StartupLoadingScene(benchmark::State& state) {
    StartupToFirstFrame(state, {});
}
// Figures to reach: under 100 ms, peak memory under 80 MB.
void BM_StartupPlayScene_target_under100ms_under80MB(benchmark::State& state) {
    StartupToFirstFrame(state, {"--scene", "Play"});
}
BENCHMARK(BM_StartupLoadingScene)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartupPlayScene_target_under100ms_under80MB)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// Figure to reach: under 60 draw calls a frame in windowed mode (the most of 60 frames). The null
// backend counts exactly what the GL backend would draw from the same batching.
void BM_PlaySceneDrawCalls_target_under60(benchmark::State& state) {
    engine::PreferenceStore store{""};
    engine::PreferenceStore::SetCurrent(&store);
    {
        engine::Engine engine;
        engine.RegisterScene("Play", spindle::BuildPlayScene);
        engine.LoadSceneNow("Play");
        engine::RenderSystem* renderer =
            engine::RenderSystem::Install(engine, engine::RenderSystem::Backend::Null);
        // Past the start's full-screen advert (under which nothing of the round is drawn): the menu
        // over the turning tower.
        engine.RunFrames(600);
        int drawCalls = 0, triangles = 0;
        for (auto _ : state) {
            engine.Frame();
            drawCalls = std::max(drawCalls, renderer->lastFrame().drawCalls);
            triangles = std::max(triangles, renderer->lastFrame().triangles);
        }
        state.counters["draw_calls"] = drawCalls;
        state.counters["triangles"] = triangles;
    }
    engine::PreferenceStore::SetCurrent(nullptr);
}
BENCHMARK(BM_PlaySceneDrawCalls_target_under60)->Unit(benchmark::kMicrosecond)->Iterations(60);

// Figure to reach: at least 60 frames a second in the game's own 540x960 window on Mesa's software
// rasteriser with four threads, on the menu and in play. The game paces itself to 60 a second, so
// 60 is the most a run shows; the frame's own time (p50, p95) tells the room left.
void WindowedFps(benchmark::State& state, const char* script) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) {
        state.SkipWithError("xvfb-run is not installed");
        return;
    }
    bench::DataDir dir;
    const std::string scriptPath = dir.str() + "/script.txt";
    std::FILE* f = std::fopen(scriptPath.c_str(), "w");
    std::fputs(script, f);
    std::fclose(f);
    const std::vector<std::string> args{"-a",           "-s",         "-screen 0 1280x1024x24",
                                        SC_GAME_BINARY, "--data-dir", dir.str() + "/data",
                                        "--seed",       "3",          "--scene",
                                        "Play",         "--script",   scriptPath,
                                        "--stats"};
    double fps = 0, p50 = 0, p95 = 0;
    int runs = 0;
    for (auto _ : state) {
        const bench::GameRun r = bench::RunGame("xvfb-run", args, {"LP_NUM_THREADS=4"});
        const auto frames = r.Stat("frames");
        if (r.exitCode != 0 || !frames) {
            state.SkipWithError("the windowed run did not finish");
            return;
        }
        state.SetIterationTime(r.seconds);
        fps += r.Number("([0-9.]+) frames per second").value_or(0);
        p50 += r.Stat("p50").value_or(0);
        p95 += r.Stat("p95").value_or(0);
        ++runs;
    }
    state.counters["fps"] = fps / runs;
    state.counters["frame_p50_ms"] = p50 / runs;
    state.counters["frame_p95_ms"] = p95 / runs;
}
void BM_WindowedFps_target_atLeast60_menu(benchmark::State& state) {
    WindowedFps(state, "wait 6\nquit\n");
}
void BM_WindowedFps_target_atLeast60_play(benchmark::State& state) {
    WindowedFps(state,
                "wait 1\nclick PlayButton\nwait 0.5\nhold 2\nwait 0.4\nhold 2\nwait 0.4\nhold 1\nquit\n");
}
BENCHMARK(BM_WindowedFps_target_atLeast60_menu)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(2);
BENCHMARK(BM_WindowedFps_target_atLeast60_play)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
