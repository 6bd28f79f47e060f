// The splats as a player sees them: the game drawn by its GL renderer (offscreen on the headless
// clock, so a loaded machine sees the same hops; under xvfb-run, skipped when it is not
// installed), play started from the menu, the ball left to bounce. A picture just after play
// starts and one seven seconds later are read back: the later one shows paint of the ball's colour
// on the top floor around the ball's foot, where the turning tower has carried the splats of
// earlier hops; the early one, before any hop has painted much, does not.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "gameplay/BackgroundColorManager.h"
#include "tests/support/Picture.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"
#include "tests/support/Xvfb.h"

namespace {

using engine::Color;

using testsupport::Hsv;
using testsupport::HueGap;
using testsupport::Picture;
using testsupport::ToHsv;

// The share of pixels in the box (fractions of the picture from the top left) for which `test`
// holds, leaving out the columns from `skip0` to `skip1`.
template <class F>
float ShareBeside(const Picture& p, float x0, float y0, float x1, float y1, float skip0, float skip1,
                  F test) {
    int hit = 0, all = 0;
    for (int y = static_cast<int>(y0 * p.h); y < static_cast<int>(y1 * p.h); ++y)
        for (int x = static_cast<int>(x0 * p.w); x < static_cast<int>(x1 * p.w); ++x) {
            if (x >= static_cast<int>(skip0 * p.w) && x < static_cast<int>(skip1 * p.w)) continue;
            ++all;
            hit += test(p.px[static_cast<size_t>(y) * static_cast<size_t>(p.w) + static_cast<size_t>(x)]) ? 1
                                                                                                          : 0;
        }
    return all ? static_cast<float>(hit) / static_cast<float>(all) : 0;
}

TEST(SplatScreenshot, SplatsOfTheBallsColourLieOnTheFloorAroundTheBall) {
    const std::string xvfb = testsupport::FindXvfbRun();
    if (xvfb.empty()) GTEST_SKIP() << "xvfb-run is not installed";
    testsupport::TempDir dir;
    const std::string before = dir.file("before.png"), after = dir.file("after.png"),
                      dump = dir.file("dump.json");
    // The loading scene takes 4 s; the play button's press bounce half a second more.
    testsupport::WriteText(dir.file("script.txt"), "wait 5\nclick PlayButton\nwait 0.7\nscreenshot " +
                                                       before + "\nwait 7\nscreenshot " + after + "\ndump " +
                                                       dump + "\nquit\n");
    auto r = testsupport::RunUnderXvfb(
        xvfb, "1080x1920x24", SC_GAME_BINARY,
        {"--headless", "--data-dir", dir.file("data"), "--seed", "3", "--script", dir.file("script.txt")},
        dir.path().string());
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // Still bouncing on the first floor, with a splat from most of its hops.
    const nlohmann::json state = nlohmann::json::parse(testsupport::ReadText(dump));
    EXPECT_EQ(state["round"]["smashed"], 0);
    EXPECT_FALSE(state["ball"]["dead"].get<bool>());
    EXPECT_GE(state["splats"].get<int>(), 6);

    // The ball's colour is the level's palette colour 4 (level 1: palette 1).
    const nlohmann::json scene = nlohmann::json::parse(
        testsupport::ReadText(std::string(SC_SOURCE_DIR) + "/resources/play_scene.json"));
    const nlohmann::json& palette = scene["palettes"][1 % scene["palettes"].size()];
    const float paintHue =
        ToHsv(spindle::BackgroundColorManager::ColorTo(palette["col4"].get<std::string>())).hue;
    auto paint = [&](const Color& c) {
        const Hsv s = ToHsv(c);
        return s.sat > 0.35f && s.val > 0.4f && HueGap(s.hue, paintHue) < 15;
    };

    // The top floor's front around the ball's foot (the ball bounces in front of the pipe, at the
    // middle of the picture), leaving out the middle columns where the ball's trail of the same
    // colour runs down the pipe.
    Picture early(before), late(after);
    ASSERT_GT(early.w, 0) << "no picture at " << before;
    ASSERT_GT(late.w, 0) << "no picture at " << after;
    const float lateShare = ShareBeside(late, 0.2f, 0.36f, 0.8f, 0.5f, 0.42f, 0.58f, paint);
    const float earlyShare = ShareBeside(early, 0.2f, 0.36f, 0.8f, 0.5f, 0.42f, 0.58f, paint);
    EXPECT_GT(lateShare, 0.01f) << "paint on the floor around the ball";
    EXPECT_LT(earlyShare, lateShare / 4) << "none before the hops painted it";
    // Nothing of that colour far from the ball: the splats are where it bounces.
    EXPECT_LT(late.Share(0.0f, 0.6f, 1.0f, 1.0f, paint), 0.001f);
}

}  // namespace
