#pragma once
// Where a desktop program keeps its files, by the XDG base directory rules: progress in the data
// home ($XDG_DATA_HOME, else ~/.local/share), what can be made again in the cache home
// ($XDG_CACHE_HOME, else ~/.cache), and what a run leaves for the next one without being progress
// (the window's place) in the state home ($XDG_STATE_HOME, else ~/.local/state). A variable that
// holds a relative path is ignored, as the rules say, and so is an empty one; the home directory
// is $HOME, else the account's entry in the password database.

#include <optional>
#include <string>
#include <system_error>

namespace engine {

class XdgDirectories {
public:
    enum class Kind { Data, Cache, State };

    // The base directory of that kind, or nothing when neither the variable nor a home says.
    static std::optional<std::string> Base(Kind kind);
    // The game's own directory in it: Base(kind) + "/spindle-crash".
    static std::optional<std::string> Game(Kind kind);

    // Makes `directory` and the directories above it that are missing, each open to the owner
    // only (0700, as the rules ask of what they create). The error of the first that cannot be made.
    static std::error_code MakePrivate(const std::string& directory);

    static constexpr const char* kGameDirectory = "spindle-crash";
};

}  // namespace engine
