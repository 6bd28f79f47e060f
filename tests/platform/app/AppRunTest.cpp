/*
 * Runs the probe program as a separate process and checks what it leaves behind: exit code, error
 * output, log and stored preferences. The fixture gives each test its own temporary directory, and
 * every run in a test uses the same data directory, so a later run finds what an earlier one
 * stored. A test usually lets the probe write, ends it by kill or quit, then has Prefs() start it
 * once more to read the store back.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

using testsupport::ReadText;
using testsupport::RunProcess;
using testsupport::WriteText;

namespace {

struct AppRunTest : ::testing::Test {
    testsupport::TempDir dir;
    std::string data = dir.file("data");

    // Rewrites the same s.txt on each call, so only the latest script exists. The extra arguments
    // follow the fixed ones.
    testsupport::ProcessResult Run(const std::string& script, std::vector<std::string> extra = {}) {
        WriteText(dir.file("s.txt"), script);
        std::vector<std::string> args{"--headless", "--data-dir", data, "--script", dir.file("s.txt")};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunProcess(SC_APP_PROBE, args, dir.path().string());
    }
    // The stored values as the next run finds them: dumped before its first frame, so before the
    // probe's own writes.
    nlohmann::json Prefs() {
        // Ending with kill keeps this reading run from storing anything, so a test may call
        // Prefs() between runs without moving the counter.
        auto r = Run("dump " + dir.file("d.json") + "\nkill\n");
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return nlohmann::json::parse(ReadText(dir.file("d.json")))["prefs"];
    }
};

TEST_F(AppRunTest, UnsavedWriteIsLostAfterKillAndKeptAfterQuit) {
    auto r = Run("frames 3\nkill\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    nlohmann::json p = Prefs();
    // The default 0 stands in for a missing key, so 1 proves that the value was really stored.
    EXPECT_EQ(p.value("probe_saved", 0), 1);
    EXPECT_FALSE(p.contains("probe_unsaved"));

    r = Run("frames 3\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    p = Prefs();
    // The counter goes from 1 to 2 because the second run read the first run's saved value before
    // adding one.
    EXPECT_EQ(p.value("probe_saved", 0), 2);
    EXPECT_EQ(p.value("probe_unsaved", 0), 1);
}

TEST_F(AppRunTest, BackgroundFlushesPendingWrites) {
    // Since kill drops unsaved writes, a stored value here can only come from the switch to the
    // background.
    auto r = Run("frames 3\nbackground\nkill\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Prefs().value("probe_unsaved", 0), 1);
}

TEST_F(AppRunTest, GarbageStoreIsMovedAsideAndRunStartsOnDefaultsWithOneErrorLine) {
    ASSERT_EQ(Run("frames 1\nquit\n").exitCode, 0);
    WriteText(data + "/prefs.db", std::string(8192, '\x5a'));
    // SQLite keeps recent changes in the -wal file; with it gone, only the garbage is left to
    // open.
    std::remove((data + "/prefs.db-wal").c_str());
    auto r = Run("frames 1\nquit\n", {"--log", dir.file("log.txt")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string log = ReadText(dir.file("log.txt"));
    size_t errors = 0;
    // Stepping p past each match lets the next find go on; without it the loop would find the same
    // entry for ever.
    for (size_t p = 0; (p = log.find(" E ", p)) != std::string::npos; ++p) ++errors;
    EXPECT_EQ(errors, 1u) << log;
    EXPECT_NE(log.find("moved aside"), std::string::npos);
    EXPECT_EQ(Prefs().value("probe_saved", 0), 1);  // counted again from the defaults
}

TEST_F(AppRunTest, StoreFileOpensInTheSqliteTool) {
    ASSERT_EQ(Run("frames 1\nquit\n").exitCode, 0);
    auto r = RunProcess("/usr/bin/sqlite3",
                        {data + "/prefs.db", "SELECT key, type, value FROM prefs ORDER BY key;"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Both rows are there because quit also stores the unsaved key. The tool's default output puts
    // a bar between columns.
    EXPECT_EQ(r.out, "probe_saved|int|1\nprobe_unsaved|int|1\n");
}

TEST_F(AppRunTest, FramesRunEndsCleanlyAndDumpIsJson) {
    auto r = RunProcess(SC_APP_PROBE, {"--headless", "--frames", "600", "--data-dir", data});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    r = Run("wait 1.5\nframes 10\ndump " + dir.file("out.json") + "\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    nlohmann::json d = nlohmann::json::parse(ReadText(dir.file("out.json")));
    // The wait of 1.5 s takes 90 frames at 60 per second, and 10 more make 100. The script has no
    // quit, so its end must also end the run with code 0.
    EXPECT_EQ(d["frame"], 100);
    EXPECT_EQ(d["scene"], "Probe");
    EXPECT_TRUE(d["prefs"].is_object());
}

TEST_F(AppRunTest, BadCommandLinesAndScriptLinesEndWithCodeTwoAndOneLine) {
    struct Case {
        std::vector<std::string> args;
        std::string script;
        std::string message;
    } cases[] = {
        {{"--bogus"}, "", "--bogus"},
        {{"--fps", "0"}, "", "--fps"},
        {{"--scene", "Nowhere"}, "", "Nowhere"},
        {{}, "frames 2\nfly away\n", "s.txt:2: unknown command \"fly\""},
        {{}, "wait -1\n", "s.txt:1:"},
        {{}, "frames\n", "s.txt:1: wrong number of arguments"},
        {{}, "frame 0\n", "s.txt:1: frame: \"0\" is not a frame length"},
        {{}, "frame 0.02 0\n", "s.txt:1: frame: \"0\" is not a whole number from 1 to 10000000"},
        {{}, "pointer sideways 1 2\n", "s.txt:1: \"sideways\" is not down, move or up"},
        {{}, "pointer down 1 north\n", "s.txt:1: X and Y"},
        {{}, "finger left\n", "s.txt:1: \"left\" is neither down nor up"},
        {{}, "key down tab\n", "s.txt:1: \"tab\" is not a key"},
    };
    // Calls RunProcess itself, because Run() would pass a script even in the cases that test only
    // the command line.
    for (auto& c : cases) {
        std::vector<std::string> args{"--headless", "--data-dir", data};
        if (!c.script.empty()) {
            WriteText(dir.file("s.txt"), c.script);
            args.push_back("--script");
            args.push_back(dir.file("s.txt"));
        }
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = RunProcess(SC_APP_PROBE, args, dir.path().string());
        EXPECT_EQ(r.exitCode, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // One newline means one message line, with no usage text or follow-up error after it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

}  // namespace
