// Whole-game figures: start-up to the first frame and peak memory of a headless run of the real
// binary, the draw calls of a frame of the "Play" scene as the renderer batches it, and the frames
// per second of the real window on a software rasteriser (under xvfb-run, when it is installed).
// Each benchmark's name carries the figure it is to reach.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/GameProcess.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/store/PreferenceStore.h"
#include "scenes/PlayScene.h"

namespace {

// Start-up to the first frame, from a fresh data directory (nothing kept from an earlier run): the
// wall time of the whole process, and its peak memory measured in the game's own process.
void StartupToFirstFrame(benchmark::State& state, const std::vector<std::string>& extra) {
    bench::DataDir dir;
    std::vector<std::string> args{"--headless", "--frames", "1", "--seed", "1", "--data-dir", dir.str()};
    args.insert(args.end(), extra.begin(), extra.end());
    // One run left out: the first start after a build reads the program from the disk.
    bench::RunGame(SC_GAME_BINARY, args, dir.env());
    std::vector<double> ms;
    for (auto _ : state) {
        dir.Reset();
        const bench::GameRun r = bench::RunGame(SC_GAME_BINARY, args, dir.env());
        if (r.exitCode != 0) state.SkipWithError("the game did not exit cleanly");
        state.SetIterationTime(r.seconds);
        ms.push_back(r.seconds * 1000);
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) state.counters["median_ms"] = ms[ms.size() / 2];
    long peak = 0;
    for (int i = 0; i < 3; ++i) {
        dir.Reset();
        peak = std::max(peak, bench::PeakOfChildKb(SC_GAME_BINARY, args, dir.env()));
    }
    if (peak <= 0) state.SkipWithError("no peak memory read (is GNU time installed?)");
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
}

void BM_StartupLoadingScene(benchmark::State& state) {
    StartupToFirstFrame(state, {});
}
// Figures to reach: the whole process under 6 ms, its peak memory under 16 MB.
void BM_StartupPlayScene_target_under6ms_under16MB(benchmark::State& state) {
    StartupToFirstFrame(state, {"--scene", "Play"});
}
// Medians of many short runs: one process's start moves with what else the machine is doing.
BENCHMARK(BM_StartupLoadingScene)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_StartupPlayScene_target_under6ms_under16MB)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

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
// rasteriser, with four threads and with one (a weak machine), on 20 s of the menu and in play (the
// autoplayer through levels 1 to 10), from a fresh store; p95 of the frame's own time at most 16.7
// ms. The game paces itself to 60 a second, so 60 is the most a run shows; the frame's own time
// (p50, p95) tells the room left.
bool HaveXvfb(benchmark::State& state) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") == 0) return true;
    state.SkipWithError("xvfb-run is not installed");
    return false;
}

void WindowedFps(benchmark::State& state, const char* script, const std::vector<std::string>& extra,
                 int rasterThreads) {
    if (!HaveXvfb(state)) return;
    bench::DataDir dir;
    const std::string scriptPath = dir.str() + "/script.txt";
    if (script) {
        std::FILE* f = std::fopen(scriptPath.c_str(), "w");
        std::fputs(script, f);
        std::fclose(f);
    }
    std::vector<std::string> args{"-a",           "-s",         "-screen 0 1280x1024x24",
                                  SC_GAME_BINARY, "--data-dir", "",
                                  "--seed",       "3",          "--scene",
                                  "Play",         "--script",   scriptPath,
                                  "--stats"};
    // Without a script the autoplayer ends the run when its rounds are done.
    if (!script) args.erase(args.begin() + 10, args.begin() + 12);
    args.insert(args.end(), extra.begin(), extra.end());
    double fps = 0, p50 = 0, p95 = 0, peak = 0;
    int runs = 0;
    for (auto _ : state) {
        // A fresh store, cache and window state each time, as before the first start.
        for (const char* fresh : {"data", "xdg-cache", "xdg-state"})
            std::filesystem::remove_all(dir.path / fresh);
        args[5] = dir.str() + "/data";
        const bench::GameRun r =
            bench::RunGame("xvfb-run", args, dir.env({"LP_NUM_THREADS=" + std::to_string(rasterThreads)}));
        const auto frames = r.Stat("frames");
        if (r.exitCode != 0 || !frames) {
            state.SkipWithError("the windowed run did not finish");
            return;
        }
        state.SetIterationTime(r.seconds);
        fps += r.Number("([0-9.]+) frames per second").value_or(0);
        p50 += r.Stat("p50").value_or(0);
        p95 += r.Stat("p95").value_or(0);
        peak = std::max(peak, r.Stat("peak memory").value_or(0));
        ++runs;
    }
    state.counters["fps"] = fps / runs;
    state.counters["frame_p50_ms"] = p50 / runs;
    state.counters["frame_p95_ms"] = p95 / runs;
    state.counters["peak_MB"] = peak;
}
constexpr const char* kMenu = "wait 20\nquit\n";
constexpr const char* kPlay = nullptr;
const std::vector<std::string> kAutoplay{"--autoplay", "--autoplay-levels", "10"};

void BM_WindowedFps_target_atLeast60_p95Under16_7ms_menu(benchmark::State& state) {
    WindowedFps(state, kMenu, {}, static_cast<int>(state.range(0)));
}
// ... and a window's peak memory under 150 MB.
void BM_WindowedFps_target_atLeast60_p95Under16_7ms_under150MB_play(benchmark::State& state) {
    WindowedFps(state, kPlay, kAutoplay, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_WindowedFps_target_atLeast60_p95Under16_7ms_menu)
    ->ArgName("rasterThreads")
    ->Arg(4)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK(BM_WindowedFps_target_atLeast60_p95Under16_7ms_under150MB_play)
    ->ArgName("rasterThreads")
    ->Arg(4)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

// Figure to reach: the first window's first frame under 100 ms, from a store and build cache left by
// an earlier start (warm; the run before the timed ones fills them) and, as a counter, from fresh
// ones (cold). The game's own figure counts from its start-up code (the loader's work before it is
// left out); the wall time of a whole one-frame run is the counter "process_ms".
void BM_FirstWindowFrame_target_under100ms(benchmark::State& state) {
    if (!HaveXvfb(state)) return;
    bench::DataDir dir;
    const std::string data = dir.str() + "/data";
    auto run = [&] {
        return bench::RunGame("xvfb-run",
                              {"-a", "-s", "-screen 0 1280x1024x24", SC_GAME_BINARY, "--data-dir", data,
                               "--frames", "1", "--stats"},
                              dir.env());
    };
    const bench::GameRun cold = run();
    double first = 0, whole = 0;
    int runs = 0;
    for (auto _ : state) {
        const bench::GameRun r = run();
        const auto ms = r.Number("first frame ([0-9.]+) ms");
        if (r.exitCode != 0 || !ms) {
            state.SkipWithError("the windowed run did not finish");
            return;
        }
        state.SetIterationTime(*ms / 1000.0);
        first += *ms;
        whole += r.seconds * 1000.0;
        ++runs;
    }
    state.counters["first_frame_ms"] = first / runs;
    state.counters["cold_first_frame_ms"] = cold.Number("first frame ([0-9.]+) ms").value_or(0);
    state.counters["process_ms"] = whole / runs;
}
BENCHMARK(BM_FirstWindowFrame_target_under100ms)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
