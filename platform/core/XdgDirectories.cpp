/*
 * Builds the base and game directories from the environment, falling back to the home directory,
 * and creates directory chains. A missing answer travels up as nullopt, from Absolute through Home
 * and Base to Game.
 */
#include "platform/core/XdgDirectories.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace engine {

namespace {

// A path the rules accept: set, and absolute.
std::optional<std::string> Absolute(const char* value) {
    // An empty value fails here too, since its first character is the terminator.
    if (!value || value[0] != '/') return std::nullopt;
    return std::string(value);
}

std::optional<std::string> Home() {
    if (auto home = Absolute(std::getenv("HOME"))) return home;
    std::vector<char> buffer(16384);
    passwd entry{}, *found = nullptr;
    // The call returns 0 with a null result when the account has no entry, so both are tested.
    // pw_dir points into buffer; Absolute copies it before the buffer goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return Absolute(found->pw_dir);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> XdgDirectories::Base(Kind kind) {
    const char* variable = kind == Kind::Data    ? "XDG_DATA_HOME"
                           : kind == Kind::Cache ? "XDG_CACHE_HOME"
                                                 : "XDG_STATE_HOME";
    if (auto set = Absolute(std::getenv(variable))) return set;
    const auto home = Home();
    if (!home) return std::nullopt;
    const char* below = kind == Kind::Data    ? "/.local/share"
                        : kind == Kind::Cache ? "/.cache"
                                              : "/.local/state";
    return *home + below;
}

std::optional<std::string> XdgDirectories::Game(Kind kind) {
    auto base = Base(kind);
    if (!base) return std::nullopt;
    return *base + "/" + kGameDirectory;
}

std::error_code XdgDirectories::MakePrivate(const std::string& directory) {
    std::error_code ec;
    if (std::filesystem::is_directory(directory, ec)) return {};
    // From the top down, so each missing one is made with the owner's rights only.
    std::filesystem::path made;
    // For "/a/b" this tries "/", "/a" and "/a/b". Those that exist give EEXIST and keep their
    // mode.
    for (const auto& part : std::filesystem::path(directory)) {
        made /= part;
        if (mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) return {errno, std::generic_category()};
    }
    // EEXIST also comes from a plain file of that name, which this catches.
    if (!std::filesystem::is_directory(directory, ec))
        return std::make_error_code(std::errc::not_a_directory);
    return {};
}

}  // namespace engine
