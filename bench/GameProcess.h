#pragma once
// Runs the game binary as its own process, as a player or a script would, and measures it from
// outside: the wall time from start to exit, the peak memory, the exit code, and what it printed
// (a --stats report, say), with no shell in between.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace bench {

struct GameRun {
    double seconds = 0;
    double endedAt = 0;  // when the process was seen to exit, in seconds of the steady clock
    // The peak resident size as the process's resource count reads it. A spawned child starts
    // from this process's own size there (the count survives the exec, and its first value is
    // the memory map it was started with), so it says nothing of a child smaller than the
    // benchmark: PeakOfChildKb measures the child's own.
    long maxRssKb = 0;
    int exitCode = -1;
    std::string output;  // what it wrote on stdout

    // The number after `label` in a --stats line, e.g. Stat("game time") for "stats: game time 52.2 s".
    std::optional<double> Stat(const std::string& label) const {
        return Number("stats: [^\n]*?" + label + " ([0-9.]+)");
    }
    // The first match of `pattern`'s one group in the output, as a number.
    std::optional<double> Number(const std::string& pattern) const {
        std::smatch m;
        if (!std::regex_search(output, m, std::regex(pattern))) return std::nullopt;
        return std::stod(m[1]);
    }
};

// `program` run with `args`; `env` entries (NAME=value) are added to its environment.
inline GameRun RunGame(const std::string& program, const std::vector<std::string>& args,
                       const std::vector<std::string>& env = {}) {
    const std::string out =
        (std::filesystem::temp_directory_path() / ("sc-bench-out-" + std::to_string(getpid()) + ".txt"))
            .string();
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    std::string prog = program;
    argv.push_back(prog.data());
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The environment: `env`'s entries, then this process's (the first of a name is the one read).
    std::vector<std::string> envCopy = env;
    std::vector<char*> envp;
    for (auto& e : envCopy) envp.push_back(e.data());
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    envp.push_back(nullptr);
    // Spawned, not forked: a fork would first copy this benchmark's own memory map, a cost that
    // is the benchmark's and not the game's.
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, prog.c_str(), &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    int status = 0;
    rusage usage{};
    if (spawned == 0) wait4(pid, &status, 0, &usage);
    GameRun r;
    const auto end = std::chrono::steady_clock::now();
    r.seconds = std::chrono::duration<double>(end - start).count();
    r.endedAt = std::chrono::duration<double>(end.time_since_epoch()).count();
    r.maxRssKb = usage.ru_maxrss;
    r.exitCode = spawned == 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    r.output = text.str();
    std::filesystem::remove(out);
    return r;
}

// The peak resident size of the game's own process, in kilobytes, or -1: the game run under GNU
// time, whose child begins from time's own small memory map rather than from this process's.
inline long PeakOfChildKb(const std::string& program, const std::vector<std::string>& args,
                          const std::vector<std::string>& env = {}) {
    const std::string report =
        (std::filesystem::temp_directory_path() / ("sc-bench-peak-" + std::to_string(getpid()) + ".txt"))
            .string();
    std::vector<std::string> timed{"-f", "%M", "-o", report, program};
    timed.insert(timed.end(), args.begin(), args.end());
    const GameRun r = RunGame("/usr/bin/time", timed, env);
    long kb = -1;
    std::ifstream in(report);
    if (r.exitCode != 0 || !(in >> kb)) kb = -1;
    std::filesystem::remove(report);
    return kb;
}

// The game time of a --log file's last line ("6.533 L ..."): how long the run played.
inline std::optional<double> LastLogTime(const std::string& path) {
    std::ifstream in(path);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    if (last.empty()) return std::nullopt;
    try {
        return std::stod(last);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A fresh data directory for one benchmark, removed with it, with the desktop's cache and state
// homes inside it (env()), so that a fresh start finds nothing kept by an earlier run.
struct DataDir {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("sc-bench-data-" + std::to_string(getpid()));
    DataDir() { Reset(); }
    ~DataDir() { std::filesystem::remove_all(path); }
    void Reset() {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    std::string str() const { return path.string(); }
    std::vector<std::string> env(std::vector<std::string> more = {}) const {
        more.push_back("XDG_CACHE_HOME=" + (path / "xdg-cache").string());
        more.push_back("XDG_STATE_HOME=" + (path / "xdg-state").string());
        return more;
    }
};

}  // namespace bench
