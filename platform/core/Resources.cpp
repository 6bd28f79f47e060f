#include "platform/core/Resources.h"

#include <cstdlib>
#include <filesystem>

#include "platform/core/WholeFile.h"

namespace engine {

namespace {

constexpr const char* kOverride = "SPINDLE_CRASH_RESOURCES";

const char* Override() {
    const char* dir = std::getenv(kOverride);
    return dir && *dir ? dir : nullptr;
}

const std::string& BesideProgram() {
    static const std::string dir = [] {
        const std::string program = Resources::ProgramDirectory();
        if (program.empty())
            return std::string("share/spindle-crash");  // no /proc: relative to the working directory
        return (std::filesystem::path(program).parent_path() / "share" / "spindle-crash").string();
    }();
    return dir;
}

}  // namespace

// The kernel's link to the running executable has every symbolic link on the way resolved, so a
// program started through a link (a launcher in another bin/) still finds the tree it belongs to.
const std::string& Resources::ProgramDirectory() {
    static const std::string dir = [] {
        std::error_code ec;
        std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        return ec ? std::string() : exe.parent_path().string();
    }();
    return dir;
}

std::string Resources::Directory() {
    if (const char* dir = Override()) return dir;
    return BesideProgram();
}

std::string Resources::Missing() {
    const std::string dir = Directory();
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) return "";
    if (Override()) return std::string(kOverride) + " names " + dir + ", which is not a directory";
    return "no game data in " + dir + " (reinstall the game, or set " + kOverride +
           " to a copy of its resources/ directory)";
}

std::string Resources::Path(const std::string& relative) {
    return Directory() + "/" + relative;
}

std::optional<std::string> Resources::LoadText(const std::string& name) {
    std::string file = name.find('.') == std::string::npos ? name + ".json" : name;
    // Names come from the game's own code, but a name must never reach outside the directory.
    if (file.find("..") != std::string::npos || file.front() == '/') return std::nullopt;
    return WholeFile::Text(Path(file));
}

}  // namespace engine
