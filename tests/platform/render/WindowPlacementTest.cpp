// Where the game's window opens: its first size fits the usable area of its display with the
// window manager's frame, the portrait shape kept; a reopened window keeps its size and place when
// its display can hold them, and is moved in, scaled down or opened afresh when it cannot. Its
// state file is outside input.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/WindowState.h"
#include "platform/render/gl/WindowPlacement.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

using Area = WindowPlacement::Area;
using Borders = WindowPlacement::Borders;

WindowState At(int x, int y, int w, int h, bool full = false) {
    return WindowState{x, y, w, h, full};
}

TEST(WindowPlacement, TheFirstWindowFitsItsDisplayWithItsFrameAndKeepsThePortraitShape) {
    struct Case {
        const char* what;
        std::vector<Area> displays;
        Borders borders;
        WindowState want;
    };
    const Borders openbox{20, 1, 5, 1};
    const std::vector<Case> cases = {
        {"a tall screen holds the picture at its size, centred",
         {{0, 0, 1920, 1200}},
         {},
         At(690, 120, 540, 960)},
        {"1366x768 without decorations", {{0, 0, 1366, 768}}, {}, At(467, 0, 432, 768)},
        {"1366x768 with a frame", {{0, 0, 1366, 768}}, openbox, At(473, 0, 417, 743)},
        {"a panel at the top leaves less room, and the window below it",
         {{0, 32, 1366, 736}},
         openbox,
         At(482, 32, 399, 711)},
        {"the primary display is the first, wherever it sits",
         {{1920, 0, 1280, 1024}, {0, 0, 1920, 1080}},
         {},
         At(2290, 32, 540, 960)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowState got = WindowPlacement::Opening(c.displays, std::nullopt, 540, 960, c.borders);
        EXPECT_EQ(got, c.want) << got.Text();
        // The frame lies inside the display, and the picture is 9:16 to the pixel.
        const Area& a = c.displays.front();
        EXPECT_GE(got.x, a.x);
        EXPECT_GE(got.y, a.y);
        EXPECT_LE(got.x + got.width + c.borders.left + c.borders.right, a.x + a.width);
        EXPECT_LE(got.y + got.height + c.borders.top + c.borders.bottom, a.y + a.height);
        EXPECT_NEAR(got.width * 16.0 / 9.0, got.height, 16.0 / 9.0);
    }
}

TEST(WindowPlacement, AReopenedWindowKeepsWhatItsDisplayCanHoldAndNoMore) {
    const std::vector<Area> two = {{0, 0, 1920, 1080}, {1920, 0, 1366, 768}};
    struct Case {
        const char* what;
        std::vector<Area> displays;
        WindowState saved, want;
    };
    const std::vector<Case> cases = {
        {"as it was left", two, At(100, 50, 600, 900), At(100, 50, 600, 900)},
        {"fullscreen, with its windowed size and place", two, At(100, 50, 600, 900, true),
         At(100, 50, 600, 900, true)},
        {"on the second display", two, At(2000, 10, 300, 500), At(2000, 10, 300, 500)},
        {"half off its display's edge: moved in", two, At(1700, 600, 400, 600), At(1520, 480, 400, 600)},
        {"taller than its display now is: scaled down, its shape kept",
         {{0, 0, 1366, 768}},
         At(10, 0, 600, 1000),
         At(10, 0, 460, 768)},
        {"its display gone: the first size on the first display",
         {{0, 0, 1366, 768}},
         At(3000, 100, 300, 500, true),
         At(467, 0, 432, 768, true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowState got = WindowPlacement::Opening(c.displays, c.saved, 540, 960);
        EXPECT_EQ(got, c.want) << got.Text();
    }
    // No display known: the state as it is.
    EXPECT_EQ(WindowPlacement::Opening({}, At(5, 6, 7, 8), 540, 960), At(5, 6, 7, 8));
}

TEST(WindowState, ReadsBackWhatItWroteAndNothingOfAFileThatIsNotOne) {
    testsupport::TempDir dir;
    const std::string path = (dir.path() / "state" / "spindle-crash" / "window").string();
    const WindowState s = At(-120, 40, 417, 743, true);
    ASSERT_TRUE(s.Save(path));
    EXPECT_EQ(testsupport::ReadText(path), "x -120\ny 40\nwidth 417\nheight 743\nfullscreen on\n");
    EXPECT_EQ(WindowState::Load(path), s);
    EXPECT_FALSE(WindowState::Load(dir.file("none")));

    struct Case {
        const char* text;
        std::optional<WindowState> want;
    };
    const std::vector<Case> cases = {
        {"width 300\nheight 500\n", At(0, 0, 300, 500)},
        {"x 10\ny 20\nwidth 300\nheight 500\nfullscreen yes\nnoise\n", At(10, 20, 300, 500)},
        {"x 99999999\nwidth 300\nheight 500\n", At(0, 0, 300, 500)},
        {"width 0\nheight 500\n", std::nullopt},
        {"width 300\nheight 20000\n", std::nullopt},
        {"width 3e2\nheight 500\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WindowState::Parse(c.text), c.want);
    }
    // A file far longer than a state is not read at all.
    testsupport::WriteText(dir.file("long"), "width 300\nheight 500\n" + std::string(10000, '#'));
    EXPECT_FALSE(WindowState::Load(dir.file("long")));
    // Its directory cannot be made: nothing written, and said so.
    testsupport::WriteText(dir.file("file"), "x");
    EXPECT_FALSE(s.Save(dir.file("file") + "/window"));
}

}  // namespace
