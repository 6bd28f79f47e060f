// The round's cost. Idle: a frame of the real "Play" scene headless with the menu up and the tower
// turning. Per frame of play: a 200-floor tower, the ball driven from top to finish in a fire mode
// that never drains (so it burns through the walls instead of stopping on the first), each frame's
// game logic and physics timed on its own, the median and the slowest one in a hundred reported.
// Whole levels: the game binary autoplays from a fresh store, and the game time it played is set
// against the wall time of the same process, start-up and exit included. Each benchmark's name
// carries the figure it is to reach.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/GameProcess.h"
#include "gameplay/BallManager.h"
#include "gameplay/BallMovingManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/RoadManager.h"
#include "gameplay/ShootBallManager.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/store/PreferenceStore.h"
#include "scenes/PlayScene.h"
#include "screens/MainPageManager.h"
#include "tests/support/PinnedLayouts.h"

namespace {

using Clock = std::chrono::steady_clock;

struct PlayWorld {
    engine::PreferenceStore store{""};
    engine::Engine engine;
    spindle::GameManager* game = nullptr;

    explicit PlayWorld(int level) {
        engine::PreferenceStore::SetCurrent(&store);
        store.SetInt("curr_level", level);
        engine.RegisterScene("Play", spindle::BuildPlayScene);
        // As a headless run of the game has it: a renderer that draws nothing.
        engine::RenderSystem::Install(engine, engine::RenderSystem::Backend::Null);
        engine.LoadSceneNow("Play");
        engine.RunFrames(2);
        game = spindle::GameManager::Instance();
        // The towers of the tests' pinned layouts, built from the next round on: the game's own are
        // retuned for difficulty (a walled first floor would end a round at its first contact).
        if (spindle::RoadManager* road = game->roadBuilderObj.get()) testsupport::PinLayouts(*road);
        // Fire from the first floor on, for good.
        spindle::ShootBallManager* meter = game->fireMeter();
        meter->start = 0;
        meter->fillAvailable = 1;
        meter->shootSpeed = 0;
    }
    ~PlayWorld() { engine::PreferenceStore::SetCurrent(nullptr); }

    // A new round of `level` with play on and the finger down, as after the menu's Play button.
    void Begin(int level) {
        store.SetInt("curr_level", level);
        game->Restart();
        engine.RunFrames(2);
        spindle::BallManager::Instance()->isValue = true;
        game->OnPress(true);
    }
    bool Over() const { return game->finished() || game->ballMoving->isDead(); }
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    const size_t k = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
    return v[k];
}

// One iteration is one whole round (its new tower built outside the timing): the ball driven from
// the top of the tower to the finish, each frame timed on its own. The rounds follow each other in
// one "Play" scene, as they do in the game, after one round left out of the figures: a scene's
// first seconds carry its start-up (the advert networks' first loads, the first smash's
// singletons, the registers growing to their working size), which the start-up figure counts.
void BM_RoundFrame200_target_medianUnder15us_p99Under40us(benchmark::State& state) {
    std::vector<double> frames;
    frames.reserve(1 << 16);
    constexpr int kLevel = 500;  // far past the first layouts: 200 floors
    auto w = std::make_unique<PlayWorld>(kLevel);
    auto playRound = [&](bool timed) {
        w->engine.RunFrames(60);  // the win card's second before the next round, as a player takes
        w->Begin(kLevel);
        while (!w->Over()) {
            const auto t0 = Clock::now();
            w->engine.Frame();
            if (timed) frames.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        }
    };
    playRound(false);
    int floors = 0, smashed = 0, rounds = 0;
    for (auto _ : state) {
        playRound(true);
        state.PauseTiming();
        if (!w->game->finished()) {
            state.SkipWithError("a round ended before the finish ring: it timed something else");
            break;
        }
        floors = w->game->floors();
        smashed = w->game->smashed();
        ++rounds;
        state.ResumeTiming();
    }
    state.counters["floors"] = floors;
    state.counters["smashed"] = smashed;
    state.counters["rounds"] = rounds;
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["median_us"] = Percentile(frames, 0.5);
    state.counters["p99_us"] = Percentile(frames, 0.99);
}

// The level is the argument: its tower stands while the menu is up.
void BM_IdlePlayFrame_target_under15us(benchmark::State& state) {
    PlayWorld w(static_cast<int>(state.range(0)));
    w.engine.RunFrames(60);
    for (auto _ : state) w.engine.Frame();
}
BENCHMARK(BM_IdlePlayFrame_target_under15us)->Arg(1)->Arg(500)->Unit(benchmark::kMicrosecond);

// Autoplayed levels, from a fresh store, on the tests' pinned layouts (the game's own are retuned
// for difficulty, which would move the figure): the game time played over the wall time of the
// whole process, start-up and exit included, run as `make run` runs it headless (no --stats,
// whose draw counting would add its own work). The game time is the last log line's.
void Autoplay(benchmark::State& state, int levels) {
    bench::DataDir dir;
    testsupport::TempDir resources;
    const std::vector<std::string> env{testsupport::PinnedResources(resources)};
    const std::string log = dir.str() + "/run.log";
    auto play = [&] {
        dir.Reset();
        return bench::RunGame(SC_GAME_BINARY,
                              {"--headless", "--autoplay", "--autoplay-levels", std::to_string(levels),
                               "--seed", "7", "--log", log, "--data-dir", dir.str()},
                              dir.env(env));
    };
    // One run left out: the first start after a build reads the program and its libraries from
    // the disk, which the game's own figure is not about.
    play();
    std::vector<double> ratios;
    double game = 0, real = 0;
    for (auto _ : state) {
        const bench::GameRun r = play();
        const std::optional<double> played = bench::LastLogTime(log);
        if (r.exitCode != 0 || !played || r.output.find("completed") == std::string::npos) {
            state.SkipWithError("the autoplayed run did not finish its rounds");
            return;
        }
        state.SetIterationTime(r.seconds);
        game += *played;
        real += r.seconds;
        ratios.push_back(*played / r.seconds);
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["game_s"] = game / static_cast<double>(ratios.size());
    state.counters["real_ms"] = 1000 * real / static_cast<double>(ratios.size());
    state.counters["x_realtime"] = game / real;
    state.counters["median_x"] = ratios[ratios.size() / 2];
}
void BM_Autoplay1Level_target_over600x(benchmark::State& state) {
    Autoplay(state, 1);
}
void BM_Autoplay5Levels_target_over700x(benchmark::State& state) {
    Autoplay(state, 5);
}

// A thousand autoplayed levels with --stats: the run's own peak memory (as its report reads it, the
// game's own process) at a hundred levels and at a thousand. The figures kept for --stats must not
// grow with the run.
void BM_StatsOver1000Levels_target_flatUnder25MB(benchmark::State& state) {
    bench::DataDir dir;
    testsupport::TempDir resources;
    const std::vector<std::string> env{testsupport::PinnedResources(resources)};
    auto peak = [&](int levels) {
        dir.Reset();
        const bench::GameRun r =
            bench::RunGame(SC_GAME_BINARY,
                           {"--headless", "--autoplay", "--autoplay-levels", std::to_string(levels), "--seed",
                            "7", "--stats", "--data-dir", dir.str()},
                           dir.env(env));
        return r.exitCode == 0 ? r.Stat("peak memory").value_or(-1) : -1;
    };
    double hundred = 0, thousand = 0;
    for (auto _ : state) {
        hundred = peak(100);
        thousand = peak(1000);
    }
    if (hundred <= 0 || thousand <= 0) state.SkipWithError("a run with --stats did not finish");
    state.counters["peak_MB_100_levels"] = hundred;
    state.counters["peak_MB_1000_levels"] = thousand;
}

}  // namespace

BENCHMARK(BM_RoundFrame200_target_medianUnder15us_p99Under40us)->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_Autoplay1Level_target_over600x)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(12);
BENCHMARK(BM_Autoplay5Levels_target_over700x)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(12);
BENCHMARK(BM_StatsOver1000Levels_target_flatUnder25MB)->Unit(benchmark::kSecond)->Iterations(1);

BENCHMARK_MAIN();
