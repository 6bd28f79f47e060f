#pragma once
// The game's data files (levels.json, play_scene.json, ...), found without any path built into the
// program, so a build or an installed copy can be moved as a whole. They are read from:
//   1. $SPINDLE_CRASH_RESOURCES when it is set: an override, to try an edited copy of the data;
//   2. else share/spindle-crash beside the running program's directory: P/bin/spindle-crash reads
//      P/share/spindle-crash once installed under P, and a build tree holds the same place as a link
//      to the source tree's resources/, so a build that was never installed reads the checkout.

#include <optional>
#include <string>

namespace engine {

class Resources {
public:
    static std::string Directory();
    // The running program's own directory, from /proc/self/exe; empty without /proc.
    static const std::string& ProgramDirectory();
    // Empty when the directory is there; else one line saying which directory is missing and how
    // to give the game its data.
    static std::string Missing();
    // The path of a file in the resources directory.
    static std::string Path(const std::string& relative);
    // The text of a named resource: "levels" reads levels.json (a name with an extension is taken
    // as it is). Nothing when it is missing or unreadable.
    static std::optional<std::string> LoadText(const std::string& name);
};

}  // namespace engine
