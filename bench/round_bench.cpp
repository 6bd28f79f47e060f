// The round's cost. Per frame: the real "Play" scene headless on a 200-floor tower, the ball driven
// down in a fire mode that never drains (so it burns through the walls instead of stopping on the
// first), each frame's game logic and physics timed on its own; the median and the slowest one in a
// hundred are reported. Whole level: the game binary autoplays level 1 from a fresh store, and the
// level's game time is set against the real time the run took (startup included).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "gameplay/BallManager.h"
#include "gameplay/BallMovingManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/ShootBallManager.h"
#include "platform/core/Engine.h"
#include "platform/store/PreferenceStore.h"
#include "scenes/PlayScene.h"
#include "screens/MainPageManager.h"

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
        engine.LoadSceneNow("Play");
        engine.RunFrames(2);
        game = spindle::GameManager::Instance();
        // Fire from the first floor on, for good.
        spindle::ShootBallManager* meter = game->fireMeter();
        meter->start = 0;
        meter->fillAvailable = 1;
        meter->shootSpeed = 0;
    }
    ~PlayWorld() { engine::PreferenceStore::SetCurrent(nullptr); }

    // A new round with play on and the finger down, as after the menu's Play button.
    void Begin() {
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

void BM_RoundFrame200(benchmark::State& state) {
    PlayWorld w(500);  // far past the first layouts: 200 floors
    w.Begin();
    std::vector<double> frames;
    frames.reserve(100000);
    int rounds = 1;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        w.engine.Frame();
        frames.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        if (w.Over()) {
            state.PauseTiming();
            w.Begin();
            ++rounds;
            state.ResumeTiming();
        }
    }
    state.counters["floors"] = w.game->floors();
    state.counters["rounds"] = rounds;
    state.counters["median_us"] = Percentile(frames, 0.5);
    state.counters["p99_us"] = Percentile(frames, 0.99);
}

// The game time of the autoplayer's "round 1 completed" line in the log, or -1.
double RoundGameTime(const std::string& logPath) {
    std::ifstream in(logPath);
    std::string line;
    const std::regex done("^([0-9.]+) L autoplay: round 1 completed$");
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_match(line, m, done)) return std::stod(m[1]);
    return -1;
}

// Runs the game binary with `flags` (and a fresh data directory in `dir`); the real time it took,
// or -1 when it failed.
double RunGame(const std::filesystem::path& dir, const std::string& flags) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string cmd = std::string("'") + SC_GAME_BINARY + "' --headless --data-dir '" +
                            (dir / "data").string() + "' --log '" + (dir / "log.txt").string() + "' " +
                            flags + " > /dev/null 2>&1";
    const auto t0 = Clock::now();
    const int rc = std::system(cmd.c_str());
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    return rc == 0 ? seconds : -1;
}

void BM_AutoplayLevelOne(benchmark::State& state) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "spindle_round_bench";
    double gameTime = 0, realTime = 0, startTime = 0;
    int runs = 0;
    for (auto _ : state) {
        const double seconds = RunGame(dir, "--autoplay --seed 7");
        const double played = RoundGameTime((dir / "log.txt").string());
        if (seconds < 0 || played < 0) {
            state.SkipWithError("the autoplayed run did not complete level 1");
            break;
        }
        // What the run spends before its first frame of play: the process, and the "Play" scene's
        // build with its procedural art and sounds.
        state.PauseTiming();
        const double start = RunGame(dir, "--scene Play --frames 1");
        state.ResumeTiming();
        gameTime += played;
        realTime += seconds;
        startTime += std::max(0.0, start);
        ++runs;
    }
    std::filesystem::remove_all(dir);
    if (runs == 0) return;
    state.counters["game_s"] = gameTime / runs;
    state.counters["real_s"] = realTime / runs;
    state.counters["start_s"] = startTime / runs;
    // Against real time: the whole run, and its play alone (the run less its start).
    state.counters["x_realtime"] = gameTime / realTime;
    state.counters["x_realtime_play"] = gameTime / std::max(1e-6, realTime - startTime);
}

}  // namespace

BENCHMARK(BM_RoundFrame200)->Unit(benchmark::kMicrosecond)->MinTime(3);
BENCHMARK(BM_AutoplayLevelOne)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
