#pragma once
// The game's data files (resources/: levels.json, play_scene.json, ...). They are read from the
// directory in $SPINDLE_CRASH_RESOURCES when set, else from the source tree's resources/.

#include <optional>
#include <string>

namespace engine {

class Resources {
public:
    static std::string Directory();
    // The path of a file in the resources directory.
    static std::string Path(const std::string& relative);
    // The text of a named resource: "levels" reads levels.json (a name with an extension is taken
    // as it is). Nothing when it is missing or unreadable.
    static std::optional<std::string> LoadText(const std::string& name);
};

}  // namespace engine
