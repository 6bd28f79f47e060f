#include "platform/core/DesktopBackends.h"

#include <dlfcn.h>

#include <filesystem>

#include "platform/core/Resources.h"

namespace engine {

namespace {

struct State {
    DesktopBackends::Services services;
    bool registered = false;
    bool triedModule = false;
    std::string error;
};

State& TheState() {
    static State state;
    return state;
}

// Opens the first candidate that exists. A module that exists but cannot be opened (a library it
// needs is missing, a symbol is undefined) is the answer: a copy further down is not tried, so
// the message names the file that is actually broken.
void OpenModule(State& s) {
    const std::vector<std::string> candidates = DesktopBackends::Candidates();
    if (candidates.empty()) {
        s.error = "cannot find the program's own directory to look for " +
                  std::string(DesktopBackends::kModuleName);
        return;
    }
    for (const std::string& path : candidates) {
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) continue;
        // Loaded for good: its code stays in use until the process ends.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            s.error = "cannot open " + path + ": " + (why ? why : "unknown error");
            return;
        }
        auto entry = reinterpret_cast<void (*)()>(dlsym(handle, DesktopBackends::kEntryPoint));
        if (!entry) {
            const char* why = dlerror();
            s.error = "cannot use " + path + ": " + (why ? why : "no registration function");
            return;
        }
        entry();
        if (!s.registered) s.error = "cannot use " + path + ": it registered no services";
        return;
    }
    std::string list;
    for (const std::string& path : candidates) list += (list.empty() ? "" : " or ") + path;
    s.error = "cannot open " + list + ": no such file";
}

}  // namespace

void DesktopBackends::Register(const Services& services) {
    State& s = TheState();
    s.services = services;
    s.registered = true;
    s.error.clear();
}

const DesktopBackends::Services* DesktopBackends::Load() {
    State& s = TheState();
    if (!s.registered && !s.triedModule) {
        s.triedModule = true;
        OpenModule(s);
    }
    return s.registered ? &s.services : nullptr;
}

const DesktopBackends::Services* DesktopBackends::Loaded() {
    State& s = TheState();
    return s.registered ? &s.services : nullptr;
}

const std::string& DesktopBackends::LoadError() {
    return TheState().error;
}

std::vector<std::string> DesktopBackends::Candidates() {
    const std::string dir = Resources::ProgramDirectory();
    if (dir.empty()) return {};
    const std::filesystem::path d(dir);
    return {(d / kModuleName).string(), (d.parent_path() / "lib" / "spindle-crash" / kModuleName).string()};
}

}  // namespace engine
