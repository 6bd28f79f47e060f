// The game as a player installs it: `cmake --install` of this build into a temporary prefix puts the
// program, its data, the desktop entry, the icons and the manual page in place, and the installed
// program plays a round from a copy of the prefix moved elsewhere, with nothing of the build or the
// source tree to lean on. The desktop services (window, GL, sound, web transfers) come from a module
// installed beside the program, opened only by the runs that need them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <set>
#include <string>

#include "tests/support/Picture.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using testsupport::ProcessResult;
using testsupport::ReadText;
using testsupport::RunProcess;

namespace {

const int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

// The shared libraries an ELF file names as needed, as readelf lists them.
std::vector<std::string> Needed(const fs::path& file) {
    ProcessResult r = RunProcess(SC_READELF, {"-d", file.string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> names;
    static const std::regex entry(R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])");
    for (std::sregex_iterator it(r.out.begin(), r.out.end(), entry), end; it != end; ++it)
        names.push_back((*it)[1]);
    return names;
}

bool NamesAny(const std::vector<std::string>& names, const std::vector<std::string>& prefixes) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) {
        return std::any_of(prefixes.begin(), prefixes.end(),
                           [&](const std::string& p) { return n.rfind(p, 0) == 0; });
    });
}

// The installed program must find its data by itself: the override is kept out of its environment.
class InstalledGame : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* v = std::getenv("SPINDLE_CRASH_RESOURCES")) saved_ = v;
        unsetenv("SPINDLE_CRASH_RESOURCES");
        prefix_ = dir_.path() / "prefix";
        ProcessResult r =
            RunProcess(SC_CMAKE_COMMAND, {"--install", SC_BUILD_DIR, "--prefix", prefix_.string()});
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    }
    void TearDown() override {
        if (saved_) setenv("SPINDLE_CRASH_RESOURCES", saved_->c_str(), 1);
    }

    ProcessResult Game(const fs::path& prefix, std::vector<std::string> args,
                       std::vector<std::string> env = {}) {
        return RunProcess((prefix / "bin" / "spindle-crash").string(), args, dir_.path().string(), env);
    }

    testsupport::TempDir dir_;
    fs::path prefix_;
    std::optional<std::string> saved_;
};

TEST_F(InstalledGame, PutsTheProgramDataDesktopEntryIconsAndManualPageInPlace) {
    EXPECT_TRUE(fs::is_regular_file(prefix_ / "bin" / "spindle-crash"));
    for (const char* doc : {"copyright", "changelog.gz"})
        EXPECT_TRUE(fs::is_regular_file(prefix_ / "share" / "doc" / "spindle-crash" / doc)) << doc;
    EXPECT_TRUE(fs::is_regular_file(prefix_ / "share" / "metainfo" / "com.spindlecrash.game.metainfo.xml"));

    // Every data file, as the source tree has it.
    std::set<std::string> source, installed;
    for (const auto& e : fs::directory_iterator(fs::path(SC_SOURCE_DIR) / "resources")) {
        source.insert(e.path().filename().string());
        EXPECT_EQ(ReadText((prefix_ / "share" / "spindle-crash" / e.path().filename()).string()),
                  ReadText(e.path().string()))
            << e.path().filename();
    }
    for (const auto& e : fs::directory_iterator(prefix_ / "share" / "spindle-crash"))
        installed.insert(e.path().filename().string());
    EXPECT_EQ(installed, source);

    // A desktop entry the desktop accepts, naming the program and the icon.
    const fs::path entry = prefix_ / "share" / "applications" / "spindle-crash.desktop";
    ProcessResult valid = RunProcess(SC_DESKTOP_FILE_VALIDATE, {entry.string()});
    EXPECT_EQ(valid.exitCode, 0) << valid.out << valid.err;
    const std::string desktop = ReadText(entry.string());
    EXPECT_NE(desktop.find("\nExec=spindle-crash\n"), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("\nIcon=spindle-crash\n"), std::string::npos) << desktop;

    // The icon at each size, the right way up: the ball is in the upper half, the tower below.
    for (int n : kIconSizes) {
        const std::string size = std::to_string(n) + "x" + std::to_string(n);
        testsupport::Picture icon(
            (prefix_ / "share/icons/hicolor" / size / "apps/spindle-crash.png").string());
        ASSERT_EQ(icon.w, n) << size;
        ASSERT_EQ(icon.h, n) << size;
        EXPECT_LT(icon.At(0, 0).a, 0.05f) << size << ": the corners lie outside the rounded tile";
        auto ball = [](const engine::Color& c) {
            return c.a > 0.9f && c.r > c.g + 0.35f && c.r > c.b + 0.25f;
        };
        EXPECT_GT(icon.Share(0.3f, 0.1f, 0.7f, 0.5f, ball), 0.1f) << size;
        EXPECT_EQ(icon.Share(0, 0.75f, 1, 1, ball), 0.0f) << size;
    }

    // The manual page, compressed, tells every option that --help does, and names the places of
    // this install: the data and the module where they are, the player's own files, the controls.
    ProcessResult unzipped = RunProcess(
        "/bin/gzip", {"-dc", (prefix_ / "share" / "man" / "man6" / "spindle-crash.6.gz").string()});
    ASSERT_EQ(unzipped.exitCode, 0) << unzipped.err;
    const std::string man = unzipped.out;
    EXPECT_NE(man.find(".TH SPINDLE-CRASH \"6\""), std::string::npos) << man.substr(0, 300);
    for (const std::string& place :
         {(prefix_ / "share" / "spindle-crash").string() + "/",
          (prefix_ / "lib" / "spindle-crash").string() + "/",
          std::string("~/.local/share/spindle-crash/prefs.db"), std::string("~/.cache/spindle-crash/"),
          std::string("~/.local/state/spindle-crash/window")})
        EXPECT_NE(man.find(".I " + place), std::string::npos) << place;
    EXPECT_EQ(man.find("../share"), std::string::npos);
    for (const char* control : {"Space", "Escape", "F11", "Alt+Enter", "F3", "F12"})
        EXPECT_NE(man.find("\\fB" + std::string(control) + "\\fR"), std::string::npos) << control;
    // Values are named for what they are ("\fB\-\-seed\fR N"), never CLI11's "TEXT".
    EXPECT_NE(man.find("\\fB\\-\\-seed\\fR N"), std::string::npos);
    EXPECT_EQ(man.find("TEXT"), std::string::npos);
    ProcessResult help = Game(prefix_, {"--help"});
    ASSERT_EQ(help.exitCode, 0);
    const std::regex option(R"(\n +(--[a-z-]+))");
    int options = 0;
    for (std::sregex_iterator it(help.out.begin(), help.out.end(), option), end; it != end; ++it, ++options) {
        const std::string name = std::regex_replace((*it)[1].str(), std::regex("-"), "\\-");
        EXPECT_NE(man.find("\\fB" + name + "\\fR"), std::string::npos) << (*it)[1];
    }
    EXPECT_GT(options, 10);
    EXPECT_NE(man.find(".SH ENVIRONMENT"), std::string::npos);
    EXPECT_NE(man.find("SPINDLE_CRASH_RESOURCES"), std::string::npos);
}

TEST_F(InstalledGame, PlaysFromACopyMovedAwayAndSaysSoWhenItsDataIsGone) {
    // The prefix moved elsewhere: the program finds the data beside it wherever the tree goes.
    const fs::path moved = dir_.path() / "elsewhere" / "games";
    fs::create_directories(moved.parent_path());
    fs::rename(prefix_, moved);

    ProcessResult version = Game(moved, {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string("spindle-crash ") + SC_PROJECT_VERSION + "\n");

    const std::string data = (dir_.path() / "data").string(), log = (dir_.path() / "log.txt").string();
    ProcessResult round =
        Game(moved, {"--headless", "--autoplay", "--seed", "2", "--data-dir", data, "--log", log});
    ASSERT_EQ(round.exitCode, 0) << round.err;
    EXPECT_TRUE(std::regex_search(round.out, std::regex(R"(^round 1: level 1 (completed|failed) — )")))
        << round.out;
    EXPECT_EQ(ReadText(log).find(" E "), std::string::npos) << ReadText(log).substr(0, 2000);

    // The override wins over the installed data: a copy without the sound recipes is read, and says so.
    const fs::path copy = dir_.path() / "edited";
    fs::copy(moved / "share" / "spindle-crash", copy);
    fs::remove(copy / "sounds.json");
    const std::string editedLog = (dir_.path() / "edited.txt").string();
    ProcessResult edited = Game(
        moved, {"--headless", "--scene", "Play", "--frames", "2", "--data-dir", data, "--log", editedLog},
        {"SPINDLE_CRASH_RESOURCES=" + copy.string()});
    EXPECT_EQ(edited.exitCode, 0) << edited.err;
    EXPECT_NE(ReadText(editedLog).find((copy / "sounds.json").string() + " cannot be read"),
              std::string::npos)
        << ReadText(editedLog).substr(0, 2000);

    // No data: one line saying where it was looked for, and exit code 2, whichever way it is missing.
    ProcessResult badOverride =
        Game(moved, {"--headless"}, {"SPINDLE_CRASH_RESOURCES=" + (copy / "no").string()});
    EXPECT_EQ(badOverride.exitCode, 2);
    EXPECT_EQ(badOverride.err, "spindle-crash: SPINDLE_CRASH_RESOURCES names " + (copy / "no").string() +
                                   ", which is not a directory\n");

    fs::remove_all(moved / "share" / "spindle-crash");
    ProcessResult gone = Game(moved, {"--headless", "--autoplay", "--data-dir", data});
    EXPECT_EQ(gone.exitCode, 2);
    EXPECT_EQ(gone.err.rfind(
                  "spindle-crash: no game data in " + (moved / "share" / "spindle-crash").string() + " (", 0),
              0u)
        << gone.err;
    EXPECT_EQ(std::count(gone.err.begin(), gone.err.end(), '\n'), 1) << gone.err;
    EXPECT_EQ(gone.out, "");
}

TEST_F(InstalledGame, OpensTheDesktopModuleFromItsTreeOnlyForTheRunsThatNeedIt) {
    const fs::path module = prefix_ / "lib" / "spindle-crash" / "spindle-crash-desktop.so";
    ASSERT_TRUE(fs::is_regular_file(module));
    // The program starts without the desktop's libraries; the module carries them (and so the
    // package's dependencies still name them).
    const std::vector<std::string> desktopLibs = {"libSDL2", "libepoxy", "libopenal", "libcurl", "libGL"};
    const std::vector<std::string> program = Needed(prefix_ / "bin" / "spindle-crash");
    ASSERT_FALSE(program.empty());
    EXPECT_FALSE(NamesAny(program, desktopLibs)) << ::testing::PrintToString(program);
    const std::vector<std::string> carried = Needed(module);
    for (const char* lib : {"libSDL2", "libopenal", "libcurl", "libepoxy"})
        EXPECT_TRUE(NamesAny(carried, {lib})) << lib << " in " << ::testing::PrintToString(carried);

    const fs::path moved = dir_.path() / "elsewhere" / "games";
    fs::create_directories(moved.parent_path());
    fs::rename(prefix_, moved);
    const fs::path movedModule = moved / "lib" / "spindle-crash" / "spindle-crash-desktop.so";
    const std::string data = (dir_.path() / "data").string();
    const std::string shot = (dir_.path() / "shot.png").string();
    const std::vector<std::string> round = {
        "--headless",        "--autoplay",         "--seed", "2", "--data-dir", data, "--screenshot", shot,
        "--remote-settings", "http://127.0.0.1:1/"};

    // A headless screenshot draws offscreen through the module, found in the moved tree.
    ProcessResult drawn = Game(moved, round);
    ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
    EXPECT_EQ(drawn.err.find("desktop.so"), std::string::npos) << drawn.err;
    EXPECT_EQ(ReadText(shot).substr(0, 8), "\x89PNG\r\n\x1a\n");

    // Without the module, or with a broken one, the round still plays: the picture and the
    // network are missing, each said once with where the module was looked for.
    struct Case {
        const char* what;
        std::string contents;  // of the module's file; empty: no file
        std::string reason;
    };
    const std::string besideProgram = (moved / "bin" / "spindle-crash-desktop.so").string();
    const std::vector<Case> cases = {
        {"missing", "", "cannot open " + besideProgram + " or " + movedModule.string() + ": no such file"},
        {"broken", "not a library", "cannot open " + movedModule.string() + ": "},
    };
    fs::rename(movedModule, dir_.path() / "module.so");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.contents.empty()) testsupport::WriteText(movedModule.string(), c.contents);
        fs::remove(shot);
        ProcessResult r = Game(moved, round);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // On the data the runs before left: a won level is kept, so each run goes on from the last.
        EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(^round 1: level \d+ (completed|failed) — )")))
            << r.out;
        EXPECT_FALSE(fs::exists(shot));
        EXPECT_NE(r.err.find("Error: renderer: the GL backend cannot start: " + c.reason), std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("http://127.0.0.1:1/: no network: " + c.reason), std::string::npos) << r.err;
    }
}

}  // namespace
