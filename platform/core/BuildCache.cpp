/*
 * Turns a key, a recipe and a block of bytes into one self-checking file, and back. Store writes
 * the magic, format number, key, recipe, payload length and payload hash, then the payload; Load
 * takes the same fields in the same order through Reader, so the two must change together. Each
 * Load raises exactly one of hits, misses, stale or damaged.
 */
#include "platform/core/BuildCache.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/core/Log.h"
#include "platform/core/WholeFile.h"
#include "platform/core/XdgDirectories.h"

namespace engine {

namespace {

BuildCache* g_current = nullptr;

constexpr char kMagic[4] = {'S', 'C', 'B', 'C'};
constexpr uint32_t kFormat = 1;

// FNV-1a: names files after their keys and checks what is read back (not a guard against
// tampering: the cache is the game's own, in the player's own directory).
uint64_t Fnv(const void* data, size_t n, uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// Low byte first, whatever the machine's own byte order: 258 becomes 2, 1 and six zeros.
// Reader::U64 undoes it with the same shifts.
void PutU64(std::vector<uint8_t>& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutText(std::vector<uint8_t>& out, std::string_view s) {
    PutU64(out, s.size());
    out.insert(out.end(), s.begin(), s.end());
}

// Reads the file's parts in order; false once anything is short.
struct Reader {
    const std::vector<uint8_t>& data;
    size_t at = 0;
    bool U64(uint64_t& v) {
        if (data.size() - at < 8) return false;
        v = 0;
        for (int i = 0; i < 8; ++i) v |= uint64_t(data[at + i]) << (8 * i);
        at += 8;
        return true;
    }
    bool Text(std::string& s) {
        uint64_t n = 0;
        // `at` stays within the data, so the subtraction cannot wrap. Comparing n with what is
        // left, rather than at + n with the size, also holds for a damaged length close to the
        // 64-bit maximum.
        if (!U64(n) || data.size() - at < n) return false;
        s.assign(reinterpret_cast<const char*>(data.data() + at), n);
        at += n;
        return true;
    }
};

}  // namespace

BuildCache::BuildCache(std::string directory) : directory_(std::move(directory)) {}

BuildCache::~BuildCache() {
    if (g_current == this) g_current = nullptr;
}

std::optional<std::string> BuildCache::UserDirectory() {
    return XdgDirectories::Game(XdgDirectories::Kind::Cache);
}

BuildCache* BuildCache::Current() {
    return g_current;
}

void BuildCache::SetCurrent(BuildCache* cache) {
    g_current = cache;
}

std::string BuildCache::PathOf(std::string_view key) const {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.bin",
                  static_cast<unsigned long long>(Fnv(key.data(), key.size())));
    return (std::filesystem::path(directory_) / name).string();
}

std::optional<std::vector<uint8_t>> BuildCache::Load(std::string_view key, std::string_view recipe) {
    const std::string path = PathOf(key);
    const std::optional<std::vector<uint8_t>> read = WholeFile::Bytes(path);
    if (!read) {
        ++stats_.misses;
        return std::nullopt;
    }
    const std::vector<uint8_t>& file = *read;
    Reader r{file};
    uint64_t format = 0, size = 0, check = 0;
    std::string storedKey, storedRecipe;
    // The order of the tests matters: the file's length is checked before memcmp, and the cursor
    // steps over the magic before the first read. Another format number fails here too and is
    // counted as damaged.
    const bool header = file.size() >= sizeof kMagic &&
                        std::memcmp(file.data(), kMagic, sizeof kMagic) == 0 &&
                        (r.at = sizeof kMagic, r.U64(format)) && format == kFormat && r.Text(storedKey) &&
                        r.Text(storedRecipe) && r.U64(size) && r.U64(check);
    // Compared before the recipe, or a file of another key that hashes to the same name could be
    // counted as stale.
    if (header && storedKey != key) {
        // Another key with the same name: not this one's, and not damaged.
        ++stats_.misses;
        return std::nullopt;
    }
    if (header && storedRecipe != recipe) {
        ++stats_.stale;
        if (!staleReported_)
            Log::Warning("Build cache: " + directory_ +
                         " was made from other recipes; making its contents again");
        staleReported_ = true;
        return std::nullopt;
    }
    // Extra bytes at the end are damage just as missing ones are: with r.at at 60 and a size of
    // 40, the file must be 100 bytes. The length test stands before the hash, which would
    // otherwise read past the end.
    if (!header || file.size() - r.at != size || Fnv(file.data() + r.at, size) != check) {
        ++stats_.damaged;
        Log::Warning("Build cache: " + path + " is damaged; making it again");
        return std::nullopt;
    }
    ++stats_.hits;
    return std::vector<uint8_t>(file.begin() + static_cast<std::ptrdiff_t>(r.at), file.end());
}

bool BuildCache::Store(std::string_view key, std::string_view recipe, const std::vector<uint8_t>& bytes) {
    // One failed write turns storing off for the life of this object, so the warning below comes
    // once; Load goes on working.
    if (!writable_) return false;
    std::vector<uint8_t> file(kMagic, kMagic + sizeof kMagic);
    PutU64(file, kFormat);
    PutText(file, key);
    PutText(file, recipe);
    PutU64(file, bytes.size());
    PutU64(file, Fnv(bytes.data(), bytes.size()));
    file.insert(file.end(), bytes.begin(), bytes.end());

    std::error_code ec = XdgDirectories::MakePrivate(directory_);
    const std::string path = PathOf(key);
    // The process id keeps two runs that store the same key from writing into one temporary file.
    const std::string temp = path + ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        if (!out) ec = std::make_error_code(std::errc::io_error);
    }
    if (!ec) std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        writable_ = false;
        Log::Warning("Build cache: cannot write in " + directory_ + "; what is made is made again next run");
        return false;
    }
    ++stats_.stored;
    return true;
}

}  // namespace engine
