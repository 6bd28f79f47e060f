// What the preference store adds to a graceful quit: closing it folds SQLite's log into the file (a
// sync of the log, the copy, a sync of the file), so the file alone holds every save. Timed after a
// level's worth of saves, on a fresh file in the system's temporary directory. The name carries
// the figure to reach.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "bench/GameProcess.h"
#include "platform/store/PreferenceStore.h"

namespace {

// Figure to reach: the close, log folded in, under 2 ms.
void BM_StoreCloseFoldsTheLogIn_target_under2ms(benchmark::State& state) {
    bench::DataDir dir;
    const std::string path = (dir.path / "prefs.db").string();
    double logKb = 0;
    for (auto _ : state) {
        dir.Reset();
        std::optional<engine::PreferenceStore> store(std::in_place, path);
        // A round's saves: the start's, the smashed floors' counters, the win's coins and level.
        for (int save = 0; save < 15; ++save) {
            store->SetInt("curr_level", save);
            store->SetInt("TALU_COINS", 100 + save);
            store->SetInt("sus_play_total", save);
            store->SetString("last_game_time", "2027-03-01 10:00:0" + std::to_string(save % 10));
            store->Save();
        }
        std::error_code ec;
        logKb = static_cast<double>(std::filesystem::file_size(path + "-wal", ec)) / 1024.0;
        const auto start = std::chrono::steady_clock::now();
        store.reset();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (std::filesystem::exists(path + "-wal")) state.SkipWithError("the log was left beside the file");
    }
    state.counters["log_KB"] = logKb;
}
BENCHMARK(BM_StoreCloseFoldsTheLogIn_target_under2ms)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
