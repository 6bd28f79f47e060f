// The game's difficulty, measured by simulated players. Each round is one headless run of the game
// binary from a fresh store set to the level, played by the autoplayer with --autoplay-skill; the
// same seeds are played at every level and skill. The table gives, per level and skill, the share
// of rounds won, the share of the tower's floors smashed, the share of rounds that reached fire mode
// and the mean round length in game seconds. Then the soak: more seeded rounds across skills and
// levels, each checked for the faults the autoplayer reports (the ball off its line along the
// tower, a finger down for more than 3 s with no smash, no rest on a wall and no death, a round that
// never ends).
//
//   balance [--rounds N] [--levels 1,2,3] [--skills novice,casual,expert] [--soak N] [--jobs J]
//           [--game PATH]

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/PreferenceStore.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Task {
    std::string skill;
    int level = 1;
    uint32_t seed = 1;
};

struct Outcome {
    bool played = false;  // a round line came
    bool won = false;
    int floors = 0, smashed = 0, fires = 0;
    double seconds = 0;
    double longestHold = 0;  // finger down without a smash, a rest or a death
    double offLine = 0;      // the ball off its line along the tower
    std::vector<std::string> faults;
};

// Runs `argv` with its standard output read back; false when it could not start.
bool Run(const std::vector<std::string>& argv, std::string& out) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        return false;
    }
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return true;
}

Outcome Play(const std::string& game, const fs::path& scratch, const Task& t) {
    const fs::path dir = scratch / (t.skill + "-" + std::to_string(t.level) + "-" + std::to_string(t.seed));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    {
        engine::PreferenceStore store((dir / "data" / "prefs.db").string());
        store.SetInt("curr_level", t.level);
        store.Save();
    }
    std::vector<std::string> argv{game,         "--headless",
                                  "--scene",    "Play",
                                  "--seed",     std::to_string(t.seed),
                                  "--data-dir", (dir / "data").string(),
                                  "--log",      (dir / "log.txt").string(),
                                  "--autoplay"};
    if (t.skill != "perfect") argv.insert(argv.end(), {"--autoplay-skill", t.skill});
    Outcome o;
    std::string out;
    if (!Run(argv, out)) {
        o.faults.push_back("the game did not start");
        return o;
    }
    static const std::regex round(
        "^round 1: level [0-9]+ (completed|failed) \xE2\x80\x94 (?:([0-9]+) floors|([0-9]+) of ([0-9]+) "
        "floors)"
        ".*, ([0-9.]+) s, fire ([0-9]+)$");
    static const std::regex fault("^round 1: (.*)$");
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_match(line, m, round)) {
            o.played = true;
            o.won = m[1] == "completed";
            o.floors = std::stoi(o.won ? m[2].str() : m[4].str());
            o.smashed = o.won ? o.floors : std::stoi(m[3].str());
            o.seconds = std::stod(m[5]);
            o.fires = std::stoi(m[6]);
        } else if (std::regex_match(line, m, fault)) {
            o.faults.push_back(m[1]);
        }
    }
    std::ifstream log(dir / "log.txt");
    static const std::regex figures(
        "^[0-9.]+ L autoplay: round 1 held at most ([0-9.]+) s .* off its line by ([0-9.]+)$");
    for (std::string line; std::getline(log, line);) {
        std::smatch m;
        if (std::regex_match(line, m, figures)) o.longestHold = std::stod(m[1]), o.offLine = std::stod(m[2]);
    }
    if (!o.played) o.faults.push_back("the round did not end");
    fs::remove_all(dir);
    return o;
}

std::vector<Outcome> PlayAll(const std::string& game, const fs::path& scratch, const std::vector<Task>& tasks,
                             int jobs) {
    std::vector<Outcome> results(tasks.size());
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (int j = 0; j < jobs; ++j)
        workers.emplace_back([&] {
            for (size_t i; (i = next++) < tasks.size();) results[i] = Play(game, scratch, tasks[i]);
        });
    for (std::thread& w : workers) w.join();
    return results;
}

std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) out.push_back(item);
    return out;
}

int Usage(const char* why) {
    std::cerr << "balance: " << why
              << "\nusage: balance [--rounds N] [--levels 1,2,3] [--skills novice,casual,expert] [--soak N]"
                 " [--jobs J] [--game PATH]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 20, soak = 500, jobs = 4;
    std::vector<int> levels{1, 2, 3, 4, 6, 8, 10, 12, 14, 16, 20, 30, 50, 66, 100, 150, 200};
    std::vector<std::string> skills{"novice", "casual", "expert"};
    std::string game = SC_GAME_BINARY;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return Usage(("no value after " + a).c_str());
        const std::string v = argv[++i];
        try {
            if (a == "--rounds")
                rounds = std::stoi(v);
            else if (a == "--soak")
                soak = std::stoi(v);
            else if (a == "--jobs")
                jobs = std::stoi(v);
            else if (a == "--game")
                game = v;
            else if (a == "--skills")
                skills = Split(v);
            else if (a == "--levels") {
                levels.clear();
                for (const std::string& l : Split(v)) levels.push_back(std::stoi(l));
            } else
                return Usage(("unknown option " + a).c_str());
        } catch (const std::exception&) {
            return Usage(("\"" + v + "\" is not a number for " + a).c_str());
        }
    }
    if (rounds < 0 || soak < 0 || jobs < 1 || levels.empty() || skills.empty())
        return Usage("nothing to play");
    for (int l : levels)
        if (l < 1) return Usage("levels start at 1");

    const fs::path scratch = fs::temp_directory_path() / ("spindle-balance-" + std::to_string(getpid()));
    fs::create_directories(scratch);

    // ---- the table
    std::vector<Task> tasks;
    for (int level : levels)
        for (const std::string& skill : skills)
            for (int r = 0; r < rounds; ++r) tasks.push_back({skill, level, static_cast<uint32_t>(r + 1)});
    const std::vector<Outcome> table = PlayAll(game, scratch, tasks, jobs);

    std::printf(
        "Simulated players, %d seeded rounds per level and skill: won, share of floors smashed, "
        "reached fire mode, mean round length.\n\n",
        rounds);
    std::printf("| level | floors |");
    for (const std::string& s : skills) std::printf(" %s won | smashed | fire | length |", s.c_str());
    std::printf("\n| ---: | ---: |");
    for (size_t s = 0; s < skills.size(); ++s) std::printf(" ---: | ---: | ---: | ---: |");
    std::printf("\n");
    int tableFaults = 0;
    size_t at = 0;
    for (int level : levels) {
        int floors = 0;
        std::string row;
        for (size_t s = 0; s < skills.size(); ++s) {
            int won = 0, fire = 0, played = 0;
            double share = 0, seconds = 0;
            for (int r = 0; r < rounds; ++r) {
                const Task& t = tasks[at];
                const Outcome& o = table[at++];
                tableFaults += static_cast<int>(o.faults.size());
                for (const std::string& f : o.faults)
                    std::fprintf(stderr, "balance: %s level %d seed %u: %s\n", t.skill.c_str(), t.level,
                                 t.seed, f.c_str());
                if (!o.played) continue;
                ++played;
                floors = std::max(floors, o.floors);
                won += o.won;
                fire += o.fires > 0;
                share += o.floors > 0 ? static_cast<double>(o.smashed) / o.floors : 0;
                seconds += o.seconds;
            }
            const double n = std::max(1, played), all = std::max(1, rounds);
            char cell[128];
            std::snprintf(cell, sizeof cell, " %.0f %% | %.0f %% | %.0f %% | %.1f s |", 100.0 * won / all,
                          100.0 * share / n, 100.0 * fire / all, seconds / n);
            row += cell;
        }
        std::printf("| %d | %d |%s\n", level, floors, row.c_str());
    }
    std::fflush(stdout);

    // ---- the soak
    std::vector<Task> soakTasks;
    for (int i = 0; i < soak; ++i)
        soakTasks.push_back({skills[static_cast<size_t>(i) % skills.size()],
                             levels[static_cast<size_t>(i / static_cast<int>(skills.size())) % levels.size()],
                             static_cast<uint32_t>(1000 + i)});
    const std::vector<Outcome> soaked = PlayAll(game, scratch, soakTasks, jobs);
    int faulty = 0, won = 0;
    double longest = 0, offLine = 0;
    for (size_t i = 0; i < soaked.size(); ++i) {
        const Outcome& o = soaked[i];
        won += o.won;
        longest = std::max(longest, o.longestHold);
        offLine = std::max(offLine, o.offLine);
        if (o.faults.empty()) continue;
        ++faulty;
        for (const std::string& f : o.faults)
            std::printf("soak: %s level %d seed %u: %s\n", soakTasks[i].skill.c_str(), soakTasks[i].level,
                        soakTasks[i].seed, f.c_str());
    }
    std::printf(
        "\nSoak: %zu seeded rounds (%d won), %d with a fault; the longest a finger stayed down without "
        "a smash, a rest or a death: %.2f s; the farthest the ball moved off its line: %.4f.\n",
        soaked.size(), won, faulty, longest, offLine);
    if (tableFaults > 0) std::printf("The table's rounds had %d faults.\n", tableFaults);
    fs::remove_all(scratch);
    return faulty > 0 || tableFaults > 0 ? 1 : 0;
}
