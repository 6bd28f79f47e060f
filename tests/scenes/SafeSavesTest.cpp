// The store on the real binary when something around it is wrong: another program holds it locked,
// the data directory may not be read, the file or its log is damaged, a kill cut the log short, or
// a player copies the file alone. Progress is never thrown away for an error that is not damage,
// damage is kept beside the files, and a graceful quit leaves one file that holds every save.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

using testsupport::Count;
using testsupport::ProcessResult;
using testsupport::ReadText;
using testsupport::RunProcess;
using testsupport::TempDir;
using testsupport::WriteText;

namespace {

namespace fs = std::filesystem;

// The store's files in a data directory (the file, its log and index, and what was set aside), by
// name, with their bytes.
std::map<std::string, std::string> Files(const std::string& dir) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (const std::string name = entry.path().filename().string(); name.rfind("prefs.db", 0) == 0)
            out[name] = ReadText(entry.path().string());
    return out;
}

std::vector<std::string> Names(const std::map<std::string, std::string>& files) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files) names.push_back(name);
    return names;
}

// A headless run of `script` on `data`, from the given working directory.
ProcessResult Game(const std::string& data, const std::string& script, std::vector<std::string> extra = {},
                   const std::string& program = SC_GAME_BINARY, std::vector<std::string> before = {}) {
    std::vector<std::string> args = std::move(before);
    for (const char* a : {"--headless", "--seed", "3", "--device-time", "2027-03-01T10:00:00", "--uptime",
                          "500", "--data-dir"})
        args.push_back(a);
    args.push_back(data);
    args.push_back("--script");
    args.push_back(script);
    args.insert(args.end(), extra.begin(), extra.end());
    return RunProcess(program, args);
}

// A store the game made and left as a graceful quit leaves it, with `sql` run on it after.
void MakeStore(const TempDir& dir, const std::string& sql = "") {
    WriteText(dir.file("quit.txt"), "quit\n");
    ASSERT_EQ(Game(dir.file("data"), dir.file("quit.txt"), {"--scene", "Play"}).exitCode, 0);
    if (!sql.empty()) {
        ASSERT_EQ(RunProcess("/usr/bin/sqlite3", {dir.file("data/prefs.db"), sql}).exitCode, 0) << sql;
    }
}

// One round autoplayed, then a dump of the state and a graceful quit.
nlohmann::json PlayRound(const TempDir& dir, const std::string& data, ProcessResult& r) {
    WriteText(dir.file("round.txt"), "wait 14\ndump " + dir.file("dump.json") + "\nquit\n");
    fs::remove(dir.file("dump.json"));
    r = Game(data, dir.file("round.txt"), {"--autoplay"});
    const std::string text = ReadText(dir.file("dump.json"));
    return text.empty() ? nlohmann::json() : nlohmann::json::parse(text);
}

TEST(SafeSaves, AGracefulQuitLeavesOneFileThatAloneHoldsEverySave) {
    TempDir dir;
    ProcessResult r;
    nlohmann::json played = PlayRound(dir, dir.file("data"), r);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_TRUE(played["prefs"].contains("best_scores")) << played.dump();
    EXPECT_EQ(Names(Files(dir.file("data"))), std::vector<std::string>{"prefs.db"});

    // The file alone, copied to a directory the next run may not write in, holds every save.
    fs::create_directories(dir.file("copy"));
    fs::copy_file(dir.file("data/prefs.db"), dir.file("copy/prefs.db"));
    const bool root = geteuid() == 0;
    auto lock = [&](bool on) {
        if (root) return RunProcess("/usr/bin/chattr", {on ? "+i" : "-i", dir.file("copy")}).exitCode == 0;
        fs::permissions(dir.file("copy"),
                        on ? fs::perms::owner_read | fs::perms::owner_exec : fs::perms::owner_all);
        return true;
    };
    if (!lock(true)) GTEST_SKIP() << "this file system cannot make a directory read-only";
    WriteText(dir.file("look.txt"), "dump " + dir.file("look.json") + "\nquit\n");
    r = Game(dir.file("copy"), dir.file("look.txt"), {"--scene", "Play"});
    lock(false);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    nlohmann::json copied = nlohmann::json::parse(ReadText(dir.file("look.json")));
    for (const char* key : {"best_scores", "TALU_COINS", "sus_play_total", "first_start_day"})
        EXPECT_EQ(copied["prefs"][key], played["prefs"][key]) << key;
}

TEST(SafeSaves, AStoreAnotherProgramHoldsIsWaitedForThenLeftAsItIsWhileTheRunPlaysFromMemory) {
    TempDir dir;
    MakeStore(dir, "INSERT OR REPLACE INTO prefs VALUES ('curr_level', 'int', 4)");
    const auto before = Files(dir.file("data"));
    // This process holds the file as a program with it open for writing would.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file("data/prefs.db").c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT * FROM prefs;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(holder);
    ProcessResult r;
    const nlohmann::json end = PlayRound(dir, dir.file("data"), r);
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Count(r.err, "is locked by another program"), 1u) << r.err;
    EXPECT_EQ(Count(r.err, "Error"), 0u) << r.err;
    // Played from memory, on defaults: the round was played for real.
    EXPECT_EQ(end["round"]["level"], 1) << end["round"];
    EXPECT_GT(end["round"]["smashed"].get<int>(), 0) << end["round"];
    EXPECT_EQ(Files(dir.file("data")), before);
}

TEST(SafeSaves, ADamagedFileIsMovedAsideWithItsLogAndIndexAndNothingIsDeleted) {
    TempDir dir;
    // A round, then a kill: the saves are in the log. Then the file is damaged, and its log cut
    // inside its first frame, which leaves it whole (holding nothing) but keeps SQLite from reading
    // the file's pages from it.
    WriteText(dir.file("kill.txt"), "wait 14\nkill\n");
    ASSERT_EQ(Game(dir.file("data"), dir.file("kill.txt"), {"--autoplay"}).exitCode, 0);
    fs::resize_file(dir.file("data/prefs.db-wal"), 100);
    std::mt19937 bytes(7);
    std::string garbage(8192, '\0');
    for (char& c : garbage) c = static_cast<char>(bytes());
    WriteText(dir.file("data/prefs.db"), garbage);
    const auto before = Files(dir.file("data"));
    ASSERT_EQ(before.size(), 3u);

    ProcessResult r;
    const nlohmann::json end = PlayRound(dir, dir.file("data"), r);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Count(r.err, "Error: preference store"), 1u) << r.err;
    EXPECT_EQ(Count(r.err, "moved aside to"), 1u) << r.err;
    EXPECT_GT(end["round"]["smashed"].get<int>(), 0);
    // prefs.db.STAMP with prefs.db.STAMP-wal and -shm, as they were, beside the new store.
    std::map<std::string, std::string> aside;
    for (const auto& [name, content] : Files(dir.file("data"))) {
        if (name.rfind("prefs.db.", 0) != 0) continue;
        const std::string tail = name.substr(name.size() - 4);
        aside[tail == "-wal" || tail == "-shm" ? "prefs.db" + tail : "prefs.db"] = content;
    }
    // The index is SQLite's own working copy, rewritten as it reads; the file and its log are kept
    // byte for byte.
    ASSERT_EQ(Names(aside), Names(before)) << ::testing::PrintToString(Names(Files(dir.file("data"))));
    EXPECT_TRUE(aside["prefs.db"] == before.at("prefs.db"));
    EXPECT_TRUE(aside["prefs.db-wal"] == before.at("prefs.db-wal"));
    EXPECT_TRUE(fs::exists(dir.file("data/prefs.db")));
}

TEST(SafeSaves, ADamagedLogIsKeptBesideWithOneWarningAndTheFilesOwnSavesAreRead) {
    TempDir dir;
    MakeStore(dir, "INSERT OR REPLACE INTO prefs VALUES ('curr_level', 'int', 3)");
    std::mt19937 bytes(11);
    std::string noise(20000, '\0');
    for (char& c : noise) c = static_cast<char>(bytes());
    WriteText(dir.file("data/prefs.db-wal"), noise);
    ProcessResult r;
    const nlohmann::json end = PlayRound(dir, dir.file("data"), r);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Count(r.err, "prefs.db-wal is damaged (its header is not a log's)"), 1u) << r.err;
    EXPECT_EQ(Count(r.err, "Error"), 0u) << r.err;
    EXPECT_EQ(end["round"]["level"], 3);
    size_t kept = 0;
    for (const auto& [name, content] : Files(dir.file("data")))
        if (name.rfind("prefs.db-wal.", 0) == 0) kept += content == noise;
    EXPECT_EQ(kept, 1u);
}

TEST(SafeSaves, ALogAKillCutShortKeepsItsLastWholeCommitInSilence) {
    TempDir dir;
    // A round, then a kill: the saves are in the log.
    WriteText(dir.file("kill.txt"), "wait 14\nkill\n");
    ASSERT_EQ(Game(dir.file("data"), dir.file("kill.txt"), {"--autoplay"}).exitCode, 0);
    const std::string log = dir.file("data/prefs.db-wal");
    ASSERT_GT(fs::file_size(log), 40000u);
    fs::resize_file(log, fs::file_size(log) - 1000);  // the last frame cut, as a kill mid-write would
    // What SQLite reads from the three files as they are (a copy: the tool folds the log in).
    fs::create_directories(dir.file("copy"));
    for (const char* f : {"prefs.db", "prefs.db-wal", "prefs.db-shm"})
        fs::copy_file(dir.file(std::string("data/") + f), dir.file(std::string("copy/") + f));
    ProcessResult stored = RunProcess(
        "/usr/bin/sqlite3", {dir.file("copy/prefs.db"), "SELECT value FROM prefs WHERE key = 'TALU_COINS'"});
    ASSERT_EQ(stored.exitCode, 0) << stored.err;

    WriteText(dir.file("look.txt"), "dump " + dir.file("look.json") + "\nquit\n");
    ProcessResult r = Game(dir.file("data"), dir.file("look.txt"), {"--scene", "Play"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const nlohmann::json look = nlohmann::json::parse(ReadText(dir.file("look.json")));
    EXPECT_EQ(std::to_string(look["prefs"]["TALU_COINS"].get<int>()) + "\n", stored.out);
    EXPECT_EQ(Names(Files(dir.file("data"))), std::vector<std::string>{"prefs.db"});
}

TEST(SafeSaves, ADataDirectoryThatCannotBeMadePlaysFromMemoryAndSaysSoOnce) {
    TempDir dir;
    WriteText(dir.file("not-a-directory"), "x");
    WriteText(dir.file("round.txt"), "wait 14\nquit\n");
    ProcessResult r =
        RunProcess(SC_GAME_BINARY, {"--headless", "--autoplay", "--script", dir.file("round.txt")},
                   dir.path().string(), {"XDG_DATA_HOME=" + dir.file("not-a-directory")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(
        Count(r.err, "Warning: cannot make the data directory " + dir.file("not-a-directory") +
                         "/spindle-crash (Not a directory): this run's progress is kept in memory only\n"),
        1u)
        << r.err;
    EXPECT_EQ(Count(r.err, "Error"), 0u) << r.err;
    EXPECT_NE(r.out.find("round 1: level 1 "), std::string::npos) << r.out;
}

// Runs the game as a user without rights to the data directory: this user when it is not root (the
// directory's bits stop it), else "nobody", whose rights root gives up for the run.
class UnlistableDataDir : public ::testing::TestWithParam<fs::perms> {};

TEST_P(UnlistableDataDir, NeverAbortsTheRunSaysSoOnceAndPlaysFromMemory) {
    TempDir dir;
    const std::string data = dir.file("data");
    fs::create_directories(data);
    const bool root = geteuid() == 0;
    std::vector<std::string> asOther;
    std::string program = SC_GAME_BINARY;
    if (root) {
        if (!fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "no setpriv to run the game unprivileged";
        ASSERT_EQ(chown(data.c_str(), 65534, 65534), 0);
        program = "/usr/bin/setpriv";
        asOther = {"--reuid=65534", "--regid=65534", "--clear-groups", SC_GAME_BINARY};
    }
    WriteText(dir.file("script.txt"), "wait 14\nquit\n");
    fs::permissions(dir.path(), fs::perms::all);  // the script, for whoever runs the game
    fs::permissions(dir.file("script.txt"), fs::perms::all);
    // A first run makes the store, then the directory's rights are taken away.
    ProcessResult first = Game(data, dir.file("script.txt"), {"--autoplay"}, program, asOther);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const auto before = Files(data);
    fs::permissions(data, GetParam());
    ProcessResult r = Game(data, dir.file("script.txt"), {"--autoplay"}, program, asOther);
    fs::permissions(data, fs::perms::owner_all);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Count(r.err, "Warning: preference store"), 1u) << r.err;
    EXPECT_EQ(Count(r.err, "Error"), 0u) << r.err;
    EXPECT_NE(r.out.find("round 1: level "), std::string::npos) << r.out;
    EXPECT_EQ(Files(data), before);
}

INSTANTIATE_TEST_SUITE_P(Rights, UnlistableDataDir,
                         ::testing::Values(fs::perms::none, fs::perms::owner_read | fs::perms::owner_write),
                         [](const ::testing::TestParamInfo<fs::perms>& info) {
                             return info.param == fs::perms::none ? std::string("NoRights")
                                                                  : std::string("ReadAndWriteButNoEntry");
                         });

}  // namespace
