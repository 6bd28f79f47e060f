#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

using testsupport::ReadText;
using testsupport::RunProcess;
using testsupport::WriteText;

namespace {

struct UiScript : ::testing::Test {
    testsupport::TempDir dir;

    testsupport::ProcessResult Run(const std::string& script) {
        WriteText(dir.file("s.txt"), script);
        return RunProcess(SC_UI_PROBE,
                          {"--headless", "--data-dir", dir.file("data"), "--script", dir.file("s.txt"),
                           "--log", dir.file("log.txt")},
                          dir.path().string());
    }
    // The log's texts (without the time and type), one per record.
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        std::istringstream in(ReadText(dir.file("log.txt")));
        for (std::string line; std::getline(in, line);)
            if (line.size() > 8) out.push_back(line.substr(line.find(' ', line.find(' ') + 1) + 1));
        return out;
    }
    // The game times of the lines that start with `prefix` followed by " at T".
    std::vector<double> Times(const std::string& prefix) {
        std::vector<double> out;
        for (auto& l : Lines())
            if (l.rfind(prefix + " at ", 0) == 0) out.push_back(std::stod(l.substr(prefix.size() + 4)));
        return out;
    }
};

TEST_F(UiScript, ClickGoesThroughRoutingByNameOrPath) {
    auto r =
        Run("click PlayButton\nclick Hidden\nclick Locked\nclick Settings/CloseButton\nclick CloseButton\n"
            "click PlayButton\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> clicks;
    for (auto& l : Lines())
        if (l.rfind("clicked ", 0) == 0 || l.rfind("play ", 0) == 0) clicks.push_back(l);
    // The covered button and the locked one take no click, and their presses do not fall through
    // to the play area; the bare shared name clicks the top-most of the two.
    EXPECT_EQ(clicks, (std::vector<std::string>{"clicked Canvas/PlayButton", "clicked Settings/CloseButton",
                                                "clicked Shop/CloseButton", "clicked Canvas/PlayButton"}));
}

TEST_F(UiScript, ClickScrollsARowOutOfSightIntoViewAndTheWheelScrollsTheListUnderIt) {
    // The list shows row 0 of four; its window's middle is at (750, 1445) from the top left.
    auto r =
        Run("click Row3\nclick Row0\nwheel 750 1445 -300\nclick 750 1445\nwheel 100 100 -300\n"
            "click 750 1445\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> clicks;
    for (auto& l : Lines())
        if (l.rfind("clicked ", 0) == 0) clicks.push_back(l);
    // The wheel away from the list moves nothing.
    EXPECT_EQ(clicks, (std::vector<std::string>{"clicked Rows/Row3", "clicked Rows/Row0", "clicked Rows/Row2",
                                                "clicked Rows/Row2"}));
    for (const char* bad : {"wheel 1 2\n", "wheel 1 2 up\n", "wheel x 2 3\n"}) {
        EXPECT_EQ(Run(bad).exitCode, 2) << bad;
    }
}

TEST_F(UiScript, PressReleaseHoldAndTapReachThePlayAreaOnTime) {
    auto r = Run("press\nwait 0.5\nrelease\nhold 1\ntap\nframes 2\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto down = Times("play down"), up = Times("play up");
    ASSERT_EQ(down.size(), 3u) << ReadText(dir.file("log.txt"));
    ASSERT_EQ(up.size(), 3u);
    const double frame = 1.0 / 60;
    EXPECT_NEAR(up[0] - down[0], 0.5 + frame, frame / 2);  // the press's own frame, then the wait
    EXPECT_NEAR(up[1] - down[1], 1.0, frame / 2);
    EXPECT_NEAR(up[2] - down[2], frame, frame / 2);
    EXPECT_LT(up[0], down[1]);
    EXPECT_LT(up[1], down[2]);
}

TEST_F(UiScript, NameNoActiveWidgetHasEndsTheRunWithCodeThree) {
    for (const char* name : {"NoSuchButton", "GoneButton", "Gone/GoneButton", "Shop"}) {
        auto r = Run(std::string("frames 1\nclick ") + name + "\nclick PlayButton\nquit\n");
        EXPECT_EQ(r.exitCode, 3) << name;
        EXPECT_NE(r.err.find(std::string("\"") + name + "\""), std::string::npos) << r.err;
        for (auto& l : Lines()) EXPECT_NE(l, "clicked Canvas/PlayButton") << name;
    }
}

TEST_F(UiScript, BackIsTheBackKeyForOneFrameAndScreenshotNeedsARenderer) {
    auto r = Run("back\nframes 3\nback\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Times("back").size(), 2u);

    r = Run("screenshot " + dir.file("shot.png") + "\nquit\n");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("screenshot"), std::string::npos) << r.err;
}

}  // namespace
