#include "tests/support/Xvfb.h"

#include <cstdlib>
#include <filesystem>

namespace testsupport {

std::string FindXvfbRun() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (size_t at = 0; at <= dirs.size();) {
        size_t end = dirs.find(':', at);
        if (end == std::string::npos) end = dirs.size();
        std::filesystem::path candidate = std::filesystem::path(dirs.substr(at, end - at)) / "xvfb-run";
        if (!candidate.parent_path().empty() && std::filesystem::exists(candidate)) return candidate.string();
        at = end + 1;
    }
    return {};
}

ProcessResult RunUnderXvfb(const std::string& xvfb, const std::string& screen, const std::string& program,
                           const std::vector<std::string>& args, const std::string& workDir,
                           std::vector<std::string> env) {
    // Under an X server SDL starts libdbus, which keeps a buffer the leak checker of a sanitised
    // build cannot see; nothing of the program's.
    const std::string suppressions = (std::filesystem::path(workDir) / "lsan.txt").string();
    WriteText(suppressions, "leak:libdbus-1.so\n");
    env.push_back("LSAN_OPTIONS=suppressions=" + suppressions);
    std::vector<std::string> all = {"-a", "-s", "-screen 0 " + screen, program};
    all.insert(all.end(), args.begin(), args.end());
    return RunProcess(xvfb, all, workDir, env);
}

}  // namespace testsupport
