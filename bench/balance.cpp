// The game's difficulty and economy, measured by simulated players. Each round of the table is one
// headless run of the game binary from a fresh store set to the level (and to no coins, so that
// the wallet at the end is what the round earned), played by the autoplayer with --autoplay-skill;
// the same seeds are played at every level and skill. The table gives, per level and skill, the
// share of rounds won, the share of the tower's floors smashed, the share of rounds that reached
// fire mode, the mean round length in game seconds and the mean coins a round earned. Then the
// economy: casual players from a fresh store, each playing a long run of rounds in one process as a
// player would (Next after a win, Restart after a crash), and how many rounds they need to afford
// each coin skin of the shop, cheapest first. Then the soak: more seeded rounds across skills and
// levels, each checked for the faults the autoplayer reports (the ball off its line along the
// tower, a finger down for more than 3 s with no smash, no rest on a wall and no death, a round that
// never ends). Last, the difficulty targets the table is held to, each met or missed; a fault or a
// missed target fails the run.
//
//   balance [--rounds N] [--levels 1,2,3] [--skills novice,casual,expert,holder,tapper]
//           [--economy SEEDS] [--soak N] [--jobs J] [--game PATH]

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
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/PreferenceStore.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The economy's measure: a casual player's first rounds from a fresh store, in one process.
constexpr int kEconomyRounds = 150;
// After this many rounds the coins are to cover the six cheapest coin skins: a skin about every
// six rounds.
constexpr int kEconomyEarly = 36;
constexpr size_t kEconomyEarlySkins = 6;

struct Task {
    std::string skill;
    int level = 1;
    uint32_t seed = 1;
};

struct Outcome {
    bool played = false;  // a round line came
    bool won = false;
    int floors = 0, smashed = 0, fires = 0, coins = 0;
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

// The autoplayer's command line for a skill, from a data directory.
std::vector<std::string> AutoplayArgs(const std::string& game, const fs::path& dir, const std::string& skill,
                                      uint32_t seed) {
    std::vector<std::string> argv{game,         "--headless",
                                  "--scene",    "Play",
                                  "--seed",     std::to_string(seed),
                                  "--data-dir", (dir / "data").string(),
                                  "--log",      (dir / "log.txt").string(),
                                  "--autoplay"};
    if (skill != "perfect") argv.insert(argv.end(), {"--autoplay-skill", skill});
    return argv;
}

// The autoplayer's line for a round: its number, how it ended, the floors, the coins after it, the
// round's length and how many times fire mode began.
const std::regex& RoundLine() {
    static const std::regex line(
        "^round ([0-9]+): level [0-9]+ (completed|failed) \xE2\x80\x94 (?:([0-9]+) floors|([0-9]+) of "
        "([0-9]+) floors), score -?[0-9]+, stars [0-9]+(?:, coins (-?[0-9]+))?, ([0-9.]+) s, fire ([0-9]+)$");
    return line;
}

Outcome Play(const std::string& game, const fs::path& scratch, const Task& t) {
    const fs::path dir = scratch / (t.skill + "-" + std::to_string(t.level) + "-" + std::to_string(t.seed));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    {
        engine::PreferenceStore store((dir / "data" / "prefs.db").string());
        store.SetInt("curr_level", t.level);
        store.SetInt("TALU_COINS", 0);
        store.Save();
    }
    Outcome o;
    std::string out;
    if (!Run(AutoplayArgs(game, dir, t.skill, t.seed), out)) {
        o.faults.push_back("the game did not start");
        return o;
    }
    static const std::regex fault("^round 1: (.*)$");
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_match(line, m, RoundLine())) {
            o.played = true;
            o.won = m[2] == "completed";
            o.floors = std::stoi(o.won ? m[3].str() : m[5].str());
            o.smashed = o.won ? o.floors : std::stoi(m[4].str());
            o.coins = m[6].matched ? std::stoi(m[6].str()) : 0;
            o.seconds = std::stod(m[7]);
            o.fires = std::stoi(m[8]);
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

// One casual player's long run from a fresh store: the wallet after each round, from round 1 on.
// Empty when the run could not be played to its end.
std::vector<int> PlayEconomy(const std::string& game, const fs::path& scratch, uint32_t seed) {
    const fs::path dir = scratch / ("economy-" + std::to_string(seed));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    std::vector<std::string> argv = AutoplayArgs(game, dir, "casual", seed);
    argv.insert(argv.end(), {"--autoplay-levels", std::to_string(kEconomyRounds)});
    std::string out;
    std::vector<int> coins;
    if (Run(argv, out)) {
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            std::smatch m;
            if (std::regex_match(line, m, RoundLine()) && m[6].matched &&
                std::stoi(m[1].str()) == static_cast<int>(coins.size()) + 1)
                coins.push_back(std::stoi(m[6].str()));
        }
    }
    fs::remove_all(dir);
    if (coins.size() < static_cast<size_t>(kEconomyRounds)) coins.clear();
    return coins;
}

template <typename Result, typename Job>
std::vector<Result> Parallel(size_t count, int jobs, const Job& job) {
    std::vector<Result> results(count);
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (int j = 0; j < jobs; ++j)
        workers.emplace_back([&] {
            for (size_t i; (i = next++) < count;) results[i] = job(i);
        });
    for (std::thread& w : workers) w.join();
    return results;
}

std::vector<Outcome> PlayAll(const std::string& game, const fs::path& scratch, const std::vector<Task>& tasks,
                             int jobs) {
    return Parallel<Outcome>(tasks.size(), jobs, [&](size_t i) { return Play(game, scratch, tasks[i]); });
}

// The shop as the game reads it (its data override, else the data beside the game's directory):
// the coins of a fresh store and the coin skins' prices, cheapest first, every skin but the plain
// ball, which is owned from the start.
struct Shop {
    int initialCoins = 0;
    std::vector<int> prices;
};

std::optional<Shop> ReadShop(const std::string& game) {
    const char* over = std::getenv("SPINDLE_CRASH_RESOURCES");
    const fs::path data = over && *over
                              ? fs::path(over)
                              : fs::path(game).parent_path().parent_path() / "share" / "spindle-crash";
    std::ifstream in(data / "play_scene.json");
    const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    if (!scene.is_object() || !scene.contains("shop") || !scene["shop"].is_object() ||
        !scene["shop"].contains("prices") || !scene["shop"]["prices"].is_array() ||
        !scene.contains("initialCoins") || !scene["initialCoins"].is_number_integer())
        return std::nullopt;
    Shop shop;
    shop.initialCoins = scene["initialCoins"].get<int>();
    for (size_t i = 1; i < scene["shop"]["prices"].size(); ++i) {
        const nlohmann::json& p = scene["shop"]["prices"][i];
        if (!p.is_number_integer()) return std::nullopt;
        shop.prices.push_back(p.get<int>());
    }
    std::sort(shop.prices.begin(), shop.prices.end());
    return shop;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) out.push_back(item);
    return out;
}

int Usage(const char* why) {
    std::cerr
        << "balance: " << why
        << "\nusage: balance [--rounds N] [--levels 1,2,3] [--skills novice,casual,expert,holder,tapper]"
           " [--economy SEEDS] [--soak N] [--jobs J] [--game PATH]\n";
    return 2;
}

// One skill's figures on one level of the table.
struct Cell {
    double won = 0, smashed = 0, fire = 0, seconds = 0, coins = 0;  // shares in percent
};

// The difficulty the table is held to: who should win how often where. A target names a skill and
// a band of levels; it is checked on the listed levels inside the band (and skipped when none is).
struct Target {
    std::string skill;
    int from, to;
    double Cell::*figure;
    double atLeast, atMost;
    std::string text;
};

const std::vector<Target>& Targets() {
    static const std::vector<Target> targets{
        {"holder", 2, 4, &Cell::won, 0, 10, "a holder wins at most 10 % of each of levels 2-4"},
        {"holder", 5, 1 << 30, &Cell::won, 0, 0, "a holder wins no round from level 5 on"},
        {"tapper", 3, 1 << 30, &Cell::won, 0, 20, "a tapper wins at most 20 % of each level from 3 on"},
        {"casual", 1, 1, &Cell::won, 95, 100, "a casual player wins level 1 in at least 95 %"},
        {"casual", 2, 5, &Cell::won, 75, 100, "a casual player wins each of levels 2-5 in at least 75 %"},
        {"casual", 10, 10, &Cell::won, 50, 100, "a casual player wins level 10 in at least 50 %"},
        {"casual", 30, 30, &Cell::won, 20, 100, "a casual player wins level 30 in at least 20 %"},
        {"casual", 60, 60, &Cell::won, 10, 100, "a casual player wins level 60 in at least 10 %"},
        {"casual", 1, 5, &Cell::fire, 50, 100,
         "a casual player reaches fire mode in at least 50 % of the rounds of each of levels 1-5"},
        {"casual", 6, 60, &Cell::fire, 25, 100,
         "a casual player reaches fire mode in at least 25 % of the rounds of each of levels 6-60"},
        {"expert", 1, 100, &Cell::won, 80, 100, "an expert wins at least 80 % of each level up to 100"},
        {"novice", 1, 1, &Cell::won, 80, 100, "a novice wins level 1 in at least 80 %"},
    };
    return targets;
}

// From one listed level to the next, a casual player's win rate drops by at most this much.
constexpr double kLargestDrop = 15;

}  // namespace

int main(int argc, char** argv) {
    int rounds = 20, soak = 500, jobs = 4, economy = 20;
    std::vector<int> levels{1, 2, 3, 4, 5, 6, 8, 10, 12, 14, 16, 20, 30, 50, 60, 66, 100, 150, 200};
    std::vector<std::string> skills{"novice", "casual", "expert", "holder", "tapper"};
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
            else if (a == "--economy")
                economy = std::stoi(v);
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
    if (rounds < 0 || soak < 0 || economy < 0 || jobs < 1 || levels.empty() || skills.empty())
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
        "reached fire mode, mean round length, mean coins earned.\n\n",
        rounds);
    std::printf("| level | floors |");
    for (const std::string& s : skills) std::printf(" %s won | smashed | fire | length | coins |", s.c_str());
    std::printf("\n| ---: | ---: |");
    for (size_t s = 0; s < skills.size(); ++s) std::printf(" ---: | ---: | ---: | ---: | ---: |");
    std::printf("\n");
    int tableFaults = 0;
    size_t at = 0;
    std::map<std::string, std::map<int, Cell>> cells;  // by skill, then level
    std::map<std::string, double> coinsPerRound;       // by skill, over every level of the table
    for (int level : levels) {
        int floors = 0;
        std::string row;
        for (const std::string& skill : skills) {
            int won = 0, fire = 0, played = 0;
            double share = 0, seconds = 0, coins = 0;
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
                coins += o.coins;
            }
            const double n = std::max(1, played), all = std::max(1, rounds);
            Cell& c = cells[skill][level];
            c = {100.0 * won / all, 100.0 * share / n, 100.0 * fire / all, seconds / n, coins / n};
            coinsPerRound[skill] += c.coins / static_cast<double>(levels.size());
            char text[160];
            std::snprintf(text, sizeof text, " %.0f %% | %.0f %% | %.0f %% | %.1f s | %.1f |", c.won,
                          c.smashed, c.fire, c.seconds, c.coins);
            row += text;
        }
        std::printf("| %d | %d |%s\n", level, floors, row.c_str());
    }
    std::printf("\nCoins earned per round, over the table's levels:");
    for (size_t s = 0; s < skills.size(); ++s)
        std::printf("%s %s %.1f", s == 0 ? "" : ",", skills[s].c_str(), coinsPerRound[skills[s]]);
    std::printf(".\n");
    std::fflush(stdout);

    // ---- the economy
    std::vector<std::string> missed;
    if (economy > 0) {
        const std::optional<Shop> shop = ReadShop(game);
        const std::vector<int>* prices = shop ? &shop->prices : nullptr;
        const std::vector<std::vector<int>> runs = Parallel<std::vector<int>>(
            static_cast<size_t>(economy), jobs,
            [&](size_t i) { return PlayEconomy(game, scratch, static_cast<uint32_t>(i + 1)); });
        std::vector<double> early, late;
        // The rounds each run needed to afford the k cheapest skins together, one list per k.
        std::vector<std::vector<double>> needed(prices ? prices->size() : 0);
        int broken = 0;
        for (const std::vector<int>& coins : runs) {
            if (coins.empty()) {
                ++broken;
                continue;
            }
            early.push_back(coins[kEconomyEarly - 1]);
            late.push_back(coins.back());
            int cost = 0;
            for (size_t k = 0; k < needed.size(); ++k) {
                cost += (*prices)[k];
                // Affordable from the start: no round needed.
                if (shop->initialCoins >= cost) {
                    needed[k].push_back(0);
                    continue;
                }
                size_t r = 0;
                while (r < coins.size() && coins[r] < cost) ++r;
                // Never within the run: counted as the round after its last.
                needed[k].push_back(r < coins.size() ? static_cast<double>(r + 1) : kEconomyRounds + 1);
            }
        }
        std::printf(
            "\nEconomy: %d casual players from a fresh store (seeds 1 to %d), %d rounds each, median: ",
            economy, economy, kEconomyRounds);
        if (!prices || prices->size() < kEconomyEarlySkins || early.empty()) {
            std::printf("not measured (%s).\n", !prices ? "no coin skin prices in the game's play_scene.json"
                                                : early.empty() ? "no run played its rounds to the end"
                                                                : "fewer than six coin skins");
            missed.push_back("the economy could not be measured");
        } else {
            int six = 0, all = 0;
            for (size_t k = 0; k < prices->size(); ++k) (k < kEconomyEarlySkins ? six : all) += (*prices)[k];
            all += six;
            std::printf(
                "%.0f coins after round %d (the six cheapest coin skins cost %d together), %.0f after "
                "round %d (the whole coin shop costs %d).\n",
                Median(early), kEconomyEarly, six, Median(late), kEconomyRounds, all);
            std::printf("Rounds a casual player needs to afford each coin skin, cheapest first:");
            for (size_t k = 0; k < needed.size(); ++k) {
                const double m = Median(needed[k]);
                if (m > kEconomyRounds)
                    std::printf("%s %d: more than %d", k == 0 ? "" : ",", (*prices)[k], kEconomyRounds);
                else
                    std::printf("%s %d: %.0f", k == 0 ? "" : ",", (*prices)[k], m);
            }
            std::printf(" (price: rounds).\n");
            if (Median(early) < six)
                missed.push_back("the coins after round " + std::to_string(kEconomyEarly) +
                                 " cover the six cheapest coin skins");
            if (Median(late) < all)
                missed.push_back("the coins after round " + std::to_string(kEconomyRounds) +
                                 " cover the whole coin shop");
        }
        if (broken > 0) {
            std::printf("%d of the economy's runs did not play their %d rounds.\n", broken, kEconomyRounds);
            ++tableFaults;
        }
        std::fflush(stdout);
    }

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
    if (soak > 0)
        std::printf(
            "\nSoak: %zu seeded rounds (%d won), %d with a fault; the longest a finger stayed down without "
            "a smash, a rest or a death: %.2f s; the farthest the ball moved off its line: %.4f.\n",
            soaked.size(), won, faulty, longest, offLine);
    if (tableFaults > 0) std::printf("The table's rounds had %d faults.\n", tableFaults);

    // ---- the targets
    for (const Target& t : Targets()) {
        auto skill = cells.find(t.skill);
        if (skill == cells.end()) continue;
        for (const auto& [level, cell] : skill->second) {
            const double v = cell.*t.figure;
            if (level < t.from || level > t.to || (v >= t.atLeast && v <= t.atMost)) continue;
            missed.push_back(t.text + " (level " + std::to_string(level) + ": " +
                             std::to_string(static_cast<int>(v + 0.5)) + " %)");
        }
    }
    if (auto casual = cells.find("casual"); casual != cells.end())
        for (auto it = casual->second.begin(); std::next(it) != casual->second.end(); ++it) {
            const auto next = std::next(it);
            if (it->second.won - next->second.won <= kLargestDrop) continue;
            missed.push_back(
                "a casual player's win rate drops by at most 15 points from one listed level to "
                "the next (level " +
                std::to_string(it->first) + " to " + std::to_string(next->first) + ")");
        }
    if (missed.empty()) std::printf("\nEvery target of the table and the economy is met.\n");
    if (!missed.empty()) std::printf("\n");
    for (const std::string& m : missed) std::printf("Missed: %s.\n", m.c_str());
    fs::remove_all(scratch);
    return faulty > 0 || tableFaults > 0 || !missed.empty() ? 1 : 0;
}
