// --record: a session's inputs written down as a script; played back headless from a fresh data
// directory, it ends in the session's own final dump, byte for byte. The session is played headless
// and in a real window under a virtual X server (that case skipped where xvfb-run is missing),
// driven by a script of clicks, presses, the back key, a trip to the background, the network
// going off and a turn of the wheel.

#include <gtest/gtest.h>

#include <filesystem>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Process.h"
#include "tests/support/TempDir.h"
#include "tests/support/Xvfb.h"

using testsupport::ReadText;
using testsupport::RunProcess;
using testsupport::WriteText;

namespace {

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

TEST(Record, ASessionPlayedBackHeadlessEndsInTheSameDump) {
    const std::string xvfb = testsupport::FindXvfbRun();
    for (const bool windowed : {false, true}) {
        SCOPED_TRACE(windowed ? "windowed" : "headless");
        if (windowed && xvfb.empty()) {
            std::cout << "xvfb-run is not installed: the windowed session is not recorded\n";
            continue;
        }
        testsupport::TempDir dir;
        const std::string recording = dir.file("session.txt"), final = dir.file("final.json");
        WriteText(
            dir.file("script.txt"),
            "wait 1\nclick PlayButton\nwait 0.6\nhold 0.4\nwait 0.2\nhold 0.1\nwait 0.3\nback\nwait 0.3\n"
            "background\nforeground\nnetwork off\nwheel 540 900 -200\npress\nwait 1.5\nrelease\nwait "
            "0.5\ndump " +
                final + "\nquit\n");
        std::vector<std::string> args{
            "--data-dir", dir.file("session-data"), "--seed",   "9",      "--scene", "Play",
            "--script",   dir.file("script.txt"),   "--record", recording};
        testsupport::ProcessResult session;
        if (windowed) {
            session =
                testsupport::RunUnderXvfb(xvfb, "1280x1024x24", SC_GAME_BINARY, args, dir.path().string());
        } else {
            args.insert(args.begin(), "--headless");
            session = RunProcess(SC_GAME_BINARY, args, dir.path().string());
        }
        ASSERT_EQ(session.exitCode, 0) << session.err;

        // The recording: its header, the inputs as they reached the game, every frame's length.
        const std::string text = ReadText(recording);
        EXPECT_NE(text.find("\n# seed 9\n"), std::string::npos) << text.substr(0, 600);
        for (const char* line : {"\npointer down ", "\npointer up ", "\nfinger down\n", "\nfinger up\n",
                                 "\nkey down escape\n", "\nkey up escape\n", "\nbackground\n",
                                 "\nforeground\n", "\nnetwork off\n", "\nwheel 540 900 -200\n", "\nframe "})
            EXPECT_NE(text.find(line), std::string::npos) << line;
        EXPECT_EQ(text.substr(text.size() - 5), "quit\n");
        std::set<std::string> lengths;
        std::istringstream lines(text);
        std::string flags;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("frame ", 0) == 0) lengths.insert(Words(line)[1]);
            if (line.rfind("# flags: ", 0) == 0) flags = line.substr(9);
        }
        // A window's frames follow the wall clock; headless, they are all 1/60 s.
        if (windowed)
            EXPECT_GT(lengths.size(), 3u);
        else
            EXPECT_EQ(lengths, std::set<std::string>{"0.016666666666666666"});

        // Played back headless, from a fresh data directory, with the header's flags; a dump before
        // its final quit.
        const std::string replayed = dir.file("replayed.json");
        std::string playback = text.substr(0, text.size() - 5) + "dump " + replayed + "\nquit\n";
        WriteText(dir.file("playback.txt"), playback);
        std::vector<std::string> replay{"--headless", "--data-dir", dir.file("playback-data"), "--script",
                                        dir.file("playback.txt")};
        for (const std::string& w : Words(flags)) replay.push_back(w);
        auto back = RunProcess(SC_GAME_BINARY, replay, dir.path().string());
        ASSERT_EQ(back.exitCode, 0) << back.err;
        const std::string want = ReadText(final), got = ReadText(replayed);
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(got, want);
    }
}

TEST(Record, ARecordingThatCannotBeWrittenEndsTheRunAtOnce) {
    testsupport::TempDir dir;
    // A directory where the file would go.
    std::filesystem::create_directories(dir.file("session.txt"));
    auto r = RunProcess(SC_GAME_BINARY, {"--headless", "--data-dir", dir.file("data"), "--frames", "5",
                                         "--record", dir.file("session.txt")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("--record: cannot write"), std::string::npos) << r.err;
}

}  // namespace
