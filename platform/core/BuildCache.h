#pragma once
// What a game makes at run time instead of loading (pictures painted in code, synthesised sounds),
// kept between runs in a directory of the desktop's caches: one file per thing made, named after
// its key, and good only for the recipe it was made from (the caller's hash of the code and data
// that make it). A file made from another recipe is stale, one that cannot be read back whole is
// damaged: either reads as missing, so the thing is made again, and each is reported by one
// warning (stale files once a run, as a changed recipe makes them all stale together).
//
// Files are written to a temporary name and renamed, so a run that ends mid-write, or two runs
// on one data directory, leave only whole files.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class BuildCache {
public:
    explicit BuildCache(std::string directory);
    ~BuildCache();
    BuildCache(const BuildCache&) = delete;
    BuildCache& operator=(const BuildCache&) = delete;

    // Where the running application keeps what it makes: $XDG_CACHE_HOME/spindle-crash (when
    // that is absolute), else ~/.cache/spindle-crash; nothing when no home is known. Everything
    // that can be made again goes here, whatever the run's data directory, so that deleting it
    // never loses progress.
    static std::optional<std::string> UserDirectory();

    // The cache of the running application, or none (tests, benchmarks): callers then make what
    // they need every time.
    static BuildCache* Current();
    static void SetCurrent(BuildCache* cache);

    // The bytes stored under `key` for `recipe`, or nothing.
    std::optional<std::vector<uint8_t>> Load(std::string_view key, std::string_view recipe);
    // Whether they were stored.
    bool Store(std::string_view key, std::string_view recipe, const std::vector<uint8_t>& bytes);

    const std::string& directory() const { return directory_; }
    // The file that holds `key`.
    std::string PathOf(std::string_view key) const;

    struct Stats {
        int hits = 0, misses = 0, stale = 0, damaged = 0, stored = 0;
    };
    const Stats& stats() const { return stats_; }

private:
    std::string directory_;
    bool writable_ = true;
    bool staleReported_ = false;
    Stats stats_;
};

}  // namespace engine
