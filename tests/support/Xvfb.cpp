/*
 * Finds xvfb-run and starts programs through it by way of RunProcess. The caller passes the path
 * from FindXvfbRun to either of the other two functions. RunWorkerUnderXvfb starts the running
 * test binary a second time through RunUnderXvfb, hands it the picture directory in the
 * environment and copies the pictures out once it has ended.
 */
#include "tests/support/Xvfb.h"

#include <cstdlib>
#include <filesystem>

namespace testsupport {

std::string FindXvfbRun() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    // The end of the string closes the last entry: "/a:/b" has entries at 0 and 3, then at becomes
    // 6, past the size of 5.
    for (size_t at = 0; at <= dirs.size();) {
        size_t end = dirs.find(':', at);
        if (end == std::string::npos) end = dirs.size();
        std::filesystem::path candidate = std::filesystem::path(dirs.substr(at, end - at)) / "xvfb-run";
        // An empty PATH entry leaves no parent path and is skipped, so the current directory is
        // not searched.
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
    // xvfb-run takes the server's arguments as one string after -s; -a picks a free display
    // number, so runs can go side by side.
    std::vector<std::string> all = {"-a", "-s", "-screen 0 " + screen, program};
    all.insert(all.end(), args.begin(), args.end());
    return RunProcess(xvfb, all, workDir, env);
}

ProcessResult RunWorkerUnderXvfb(const std::string& xvfb, const std::string& filter,
                                 const std::string& dirVariable, const std::string& dir) {
    // This link names the running binary whatever directory it was started from.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    ProcessResult r = RunUnderXvfb(xvfb, "1280x1024x24", self, {"--gtest_filter=" + filter}, dir,
                                   {dirVariable + "=" + dir});
    if (const char* keep = std::getenv("SC_KEEP_PICTURES"))
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path().extension() == ".png")
                std::filesystem::copy_file(entry.path(),
                                           std::filesystem::path(keep) / entry.path().filename(),
                                           std::filesystem::copy_options::overwrite_existing);
    return r;
}

}  // namespace testsupport
