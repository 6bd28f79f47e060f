// Whole-game figures: start-up to the first frame and peak memory of a headless run of the real
// binary, and the draw calls of a frame of the "Play" scene as the renderer batches it.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"
#include "scenes/PlayScene.h"

namespace {

struct RunFigures {
    double seconds = 0;
    long maxRssKb = 0;
    int exitCode = -1;
};

// Runs the game binary to its end and measures it, without the shell in between.
RunFigures RunGame(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string program = SC_GAME_BINARY;
    argv.push_back(program.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    RunFigures f;
    f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    f.maxRssKb = usage.ru_maxrss;
    f.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return f;
}

void StartupToFirstFrame(benchmark::State& state, const std::vector<std::string>& extra) {
    std::string dir =
        (std::filesystem::temp_directory_path() / ("sc-bench-" + std::to_string(getpid()))).string();
    std::vector<std::string> args{"--headless", "--frames", "1", "--seed", "1", "--data-dir", dir};
    args.insert(args.end(), extra.begin(), extra.end());
    long peak = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        RunFigures f = RunGame(args);
        if (f.exitCode != 0) state.SkipWithError("the game did not exit cleanly");
        state.SetIterationTime(f.seconds);
        peak = std::max(peak, f.maxRssKb);
    }
    std::filesystem::remove_all(dir);
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
}

// Figures to reach: start-up under 150 ms, peak memory under 80 MB.
void BM_StartupLoadingScene(benchmark::State& state) {
    StartupToFirstFrame(state, {});
}
void BM_StartupPlayScene(benchmark::State& state) {
    StartupToFirstFrame(state, {"--scene", "Play"});
}
BENCHMARK(BM_StartupLoadingScene)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartupPlayScene)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Figure to reach: under 60 draw calls a frame in windowed mode. The null backend counts exactly
// what the GL backend would draw from the same batching.
void BM_PlaySceneDrawCalls(benchmark::State& state) {
    engine::Engine engine;
    engine.RegisterScene("Play", spindle::BuildPlayScene);
    engine.LoadSceneNow("Play");
    engine::RenderSystem* renderer =
        engine::RenderSystem::Install(engine, engine::RenderSystem::Backend::Null);
    engine.RunFrames(120);
    engine::RenderSystem::Stats stats;
    for (auto _ : state) {
        engine.Frame();
        stats = renderer->lastFrame();
    }
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
}
BENCHMARK(BM_PlaySceneDrawCalls)->Unit(benchmark::kMicrosecond)->Iterations(60);

}  // namespace

BENCHMARK_MAIN();
