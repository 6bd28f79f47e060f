#include "platform/core/Resources.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {

std::string Resources::Directory() {
    if (const char* dir = std::getenv("SPINDLE_CRASH_RESOURCES"); dir && *dir) return dir;
    return std::string(SC_SOURCE_DIR) + "/resources";
}

std::string Resources::Path(const std::string& relative) { return Directory() + "/" + relative; }

std::optional<std::string> Resources::LoadText(const std::string& name) {
    std::string file = name.find('.') == std::string::npos ? name + ".json" : name;
    // Names come from the game's own code, but a name must never reach outside the directory.
    if (file.find("..") != std::string::npos || file.front() == '/') return std::nullopt;
    std::ifstream in(Path(file), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return s.str();
}

}  // namespace engine
