// The game's window on a desktop with a window manager (openbox on a virtual screen), driven as a
// player drives it with xdotool: its first size fits a 1366x768 screen with its frame, its size
// and place are kept across a relaunch, F11 and Alt+Enter take it in and out of fullscreen (the
// picture letterboxed, the state kept too), and a minimised window saves, stops its game clock
// and draws nothing until it is back, in a recorded session that still plays back to the same
// dump. Skipped, with one line, where a desktop tool is missing.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "tests/support/Desktop.h"
#include "tests/support/Picture.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using testsupport::Numbers;
using testsupport::ReadText;
using testsupport::RunProcess;
using testsupport::WriteText;

namespace {

constexpr int kScreenW = 1366, kScreenH = 768;

class Window : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string missing = testsupport::MissingDesktopTool(); !missing.empty())
            GTEST_SKIP() << missing << " is not installed: the window is not tried on a desktop";
    }
    // The script on a 1366x768 desktop; the window's state is this test's own.
    std::map<std::string, std::string> Drive(const std::string& script) {
        result = testsupport::RunOnDesktop("1366x768", SC_GAME_BINARY, script, dir.path().string(),
                                           {"XDG_STATE_HOME=" + state()});
        EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
        return testsupport::Seen(result.out);
    }
    std::string state() const { return dir.file("state"); }
    std::string data() const { return dir.file("data"); }

    testsupport::TempDir dir;
    testsupport::ProcessResult result;
};

// clang-format off
const char* const kReopen = R"SH(
launch --data-dir "$PWD/data"
echo "first $(picture "$id")"
echo "frame $(frame "$id")"
xdotool windowsize "$id" 360 640
xdotool windowmove "$id" 100 40
settled "$id"
echo "moved $(picture "$id")"
close; echo "exit1 $?"
launch --data-dir "$PWD/data"
echo "again $(picture "$id")"
close; echo "exit2 $?"
)SH";

const char* const kFullscreen = R"SH(
launch --data-dir "$PWD/data"
xdotool windowactivate --sync "$id"
echo "windowed $(picture "$id")"
xdotool key F11; settled "$id"
echo "full $(picture "$id")"
xdotool key F12
for i in $(seq 1 40); do ls "$PWD"/data/screenshot-*.png >/dev/null 2>&1 && break; sleep 0.25; done
xdotool key F11; settled "$id"
echo "back $(picture "$id")"
xdotool key alt+Return; settled "$id"
echo "alt $(picture "$id")"
close; echo "exit1 $?"
launch --data-dir "$PWD/data"
xdotool windowactivate --sync "$id"
echo "reopened $(picture "$id")"
xdotool key F11; settled "$id"
echo "left $(picture "$id")"
close; echo "exit2 $?"
)SH";

const char* const kMinimise = R"SH(
launch --data-dir "$PWD/data" --seed 5 --log "$PWD/log.txt" --script "$PWD/script.txt" \
    --record "$PWD/session.txt"
# Once the game is past its loading screen and its services have started (the script says so).
for i in $(seq 1 240); do [ -s "$PWD/ready.png" ] && break; sleep 0.25; done
# The trusted clock's stop record, as a copy of the store on the disk holds it.
stopped() {
    rm -rf "$PWD/copy"; mkdir -p "$PWD/copy"; cp "$PWD"/data/prefs.db* "$PWD/copy/" 2>/dev/null
    sqlite3 "$PWD/copy/prefs.db" "SELECT value FROM prefs WHERE key = 'last_game_time'" 2>/dev/null
}
echo "before $(stopped)"
xdotool windowminimize "$id"
for i in $(seq 1 80); do saved=$(stopped); [ -n "$saved" ] && break; sleep 0.25; done
echo "saved $saved"
sleep 1.5
xdotool windowactivate --sync "$id"
wait $pid; echo "exit $?"
)SH";
// clang-format on

TEST_F(Window, TheFirstWindowFitsTheScreenAndReopensWhereItWasLeft) {
    auto seen = Drive(kReopen);
    const std::vector<int> first = Numbers(seen["first"]), frame = Numbers(seen["frame"]);
    ASSERT_EQ(first.size(), 4u) << result.out;
    ASSERT_EQ(frame.size(), 4u) << result.out;
    const int x = first[0], y = first[1], w = first[2], h = first[3];
    const int left = frame[0], right = frame[1], top = frame[2], bottom = frame[3];
    EXPECT_GT(top, 0) << "openbox gives the window a title bar";
    // The whole frame on the screen, centred across it, the picture portrait and as tall as the
    // screen lets it be.
    EXPECT_GE(x - left, 0);
    EXPECT_GE(y - top, 0);
    EXPECT_LE(x + w + right, kScreenW);
    EXPECT_LE(y + h + bottom, kScreenH);
    EXPECT_NEAR(x - left, kScreenW - (x + w + right), 1);
    EXPECT_NEAR(w * 16.0 / 9.0, h, 2.0);
    EXPECT_GE(h + top + bottom, kScreenH - 2);

    ASSERT_EQ(Numbers(seen["moved"]).size(), 4u) << result.out;
    EXPECT_EQ(Numbers(seen["moved"])[2], 360) << result.out;
    EXPECT_EQ(seen["again"], seen["moved"]) << result.out;
    EXPECT_EQ(seen["exit1"], "0");
    EXPECT_EQ(seen["exit2"], "0");
    EXPECT_NE(ReadText(state() + "/spindle-crash/window").find("width 360\nheight 640\nfullscreen off\n"),
              std::string::npos);
}

TEST_F(Window, F11AndAltEnterGoFullscreenLetterboxedAndTheNextLaunchRemembers) {
    auto seen = Drive(kFullscreen);
    const std::string full = "0 0 " + std::to_string(kScreenW) + " " + std::to_string(kScreenH);
    EXPECT_EQ(seen["full"], full) << result.out;
    EXPECT_EQ(seen["back"], seen["windowed"]) << result.out;
    EXPECT_EQ(seen["alt"], full) << result.out;
    EXPECT_EQ(seen["reopened"], full) << result.out;
    EXPECT_EQ(seen["left"], seen["windowed"]) << result.out;
    EXPECT_EQ(seen["exit1"], "0");
    EXPECT_EQ(seen["exit2"], "0");

    // Fullscreen, the portrait picture keeps its shape in the middle, black bars at its sides.
    fs::path shot;
    for (const auto& e : fs::directory_iterator(data()))
        if (e.path().filename().string().rfind("screenshot-", 0) == 0) shot = e.path();
    ASSERT_FALSE(shot.empty()) << result.out;
    const testsupport::Picture picture(shot.string());
    ASSERT_EQ(picture.w, kScreenW);
    ASSERT_EQ(picture.h, kScreenH);
    auto black = [](const engine::Color& c) { return c.r + c.g + c.b < 0.05f; };
    const float bar = (kScreenW - kScreenH * 9.0f / 16.0f) / 2 / kScreenW;
    EXPECT_GT(picture.Share(0, 0, bar - 0.01f, 1, black), 0.99f);
    EXPECT_GT(picture.Share(1 - bar + 0.01f, 0, 1, 1, black), 0.99f);
    EXPECT_LT(picture.Share(bar + 0.01f, 0, 1 - bar - 0.01f, 1, black), 0.5f);
}

TEST_F(Window, AMinimisedWindowSavesAndStopsTheGameUntilItIsBackAndTheSessionStillReplays) {
    const std::string final = dir.file("final.json"), recording = dir.file("session.txt");
    // A screenshot, not a dump, says when the game is ready: looking at the state must not change it.
    WriteText(dir.file("script.txt"),
              "wait 6\nscreenshot " + dir.file("ready.png") + "\nwait 6\ndump " + final + "\nquit\n");
    auto seen = Drive(kMinimise);
    // The background path saved: the store on the disk has the stop record it did not have.
    ASSERT_EQ(seen.count("before"), 1u) << result.out;
    EXPECT_EQ(seen["before"], "") << result.out;
    EXPECT_FALSE(seen["saved"].empty()) << result.out;
    EXPECT_EQ(seen["exit"], "0") << result.out;

    // The game's clock stood still while it was away: both notifications at one game time.
    const std::string log = ReadText(dir.file("log.txt"));
    std::smatch m;
    ASSERT_TRUE(
        std::regex_search(log, m,
                          std::regex(R"((\d+\.\d+) L App State is Background\n(?:.*\n)*?(\d+\.\d+) L )"
                                     R"(App State is Foreground)")))
        << log;
    EXPECT_NEAR(std::stod(m[2]), std::stod(m[1]), 0.05) << m[0];

    // No frame while away: the recording goes from the background to the foreground with the
    // time away and nothing else, and plays back headless to the session's own dump.
    const std::string text = ReadText(recording);
    ASSERT_TRUE(std::regex_search(text, m, std::regex(R"(\nbackground\naway ([0-9.e+-]+)\nforeground\n)")))
        << text;
    EXPECT_GE(std::stod(m[1]), 1.0);
    std::smatch f;
    ASSERT_TRUE(std::regex_search(text, f, std::regex(R"(\n# flags: ([^\n]*)\n)")));
    const std::string replayed = dir.file("replayed.json");
    WriteText(dir.file("playback.txt"), text.substr(0, text.size() - 5) + "dump " + replayed + "\nquit\n");
    std::vector<std::string> replay{"--headless", "--data-dir", dir.file("replay-data"), "--script",
                                    dir.file("playback.txt")};
    std::istringstream words(f[1].str());
    for (std::string w; words >> w;) replay.push_back(w);
    auto back = RunProcess(SC_GAME_BINARY, replay, dir.path().string());
    ASSERT_EQ(back.exitCode, 0) << back.err;
    ASSERT_FALSE(ReadText(final).empty());
    EXPECT_EQ(ReadText(replayed), ReadText(final));
}

}  // namespace
