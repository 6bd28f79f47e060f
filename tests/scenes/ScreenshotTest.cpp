// The game drawn by its GL renderer (offscreen on the headless clock, so a loaded machine sees the
// same frames; under xvfb-run, skipped when it is not installed): a picture of the loading screen,
// then one of the tower a few seconds later. The pictures are read back and checked for what a
// player sees: the name on the loading gradient; the level's palette on the backdrop, its bright
// floor colours and near-black walls on the tower, and its ball colour on the ball.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "gameplay/BackgroundColorManager.h"
#include "tests/support/AdsConfig.h"
#include "tests/support/Picture.h"
#include "tests/support/PinnedLayouts.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"
#include "tests/support/Xvfb.h"

namespace {

using engine::Color;

using testsupport::Hsv;
using testsupport::HueGap;
using testsupport::Picture;
using testsupport::ToHsv;

bool Near(const Color& a, const Color& b, float tol) {
    return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
}

TEST(Screenshot, TheLoadingScreenAndTheTowerShowTheirColours) {
    const std::string xvfb = testsupport::FindXvfbRun();
    if (xvfb.empty()) GTEST_SKIP() << "xvfb-run is not installed";
    testsupport::TempDir dir;
    const std::string loading = dir.file("loading.png"), tower = dir.file("tower.png");
    // On the headless clock the ball's hop is the same every run: the tower's picture is taken as the
    // ball comes down in front of the pipe, not at the top of its hop.
    testsupport::WriteText(dir.file("script.txt"), "wait 0.5\nscreenshot " + loading +
                                                       "\nwait 6.2\nscreenshot " + tower + "\nquit\n");
    auto r = testsupport::RunUnderXvfb(
        xvfb, "1280x1024x24", SC_GAME_BINARY,
        {"--headless", "--data-dir", dir.file("data"), "--seed", "3", "--script", dir.file("script.txt"),
         "--ads-config", testsupport::UnfilledAdsUrl()},
        dir.path().string(), {testsupport::PinnedResources(dir)});  // walls from the sixth floor on
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // The loading screen: the soft gradient, and the name in white across the middle.
    Picture a(loading);
    ASSERT_GT(a.w, 0) << "no picture at " << loading;
    EXPECT_TRUE(Near(a.At(0.02f, 0.01f), {1.0f, 0.84f, 0.9f, 1}, 0.06f));
    EXPECT_TRUE(Near(a.At(0.02f, 0.99f), {0.72f, 0.74f, 1.0f, 1}, 0.06f));
    EXPECT_GT(a.Share(0.05f, 0.25f, 0.95f, 0.45f,
                      [](const Color& c) { return c.r > 0.97f && c.g > 0.97f && c.b > 0.97f; }),
              0.05f);

    // The tower of level 1 in palette 1 (the palettes as the scene reads them).
    std::string text = testsupport::ReadText(std::string(SC_SOURCE_DIR) + "/resources/play_scene.json");
    nlohmann::json scene = nlohmann::json::parse(text);
    const nlohmann::json& palette = scene["palettes"][1 % scene["palettes"].size()];
    auto colour = [&](const char* key) {
        return spindle::BackgroundColorManager::ColorTo(palette[key].get<std::string>());
    };
    const Color top = colour("col1"), bottom = colour("col2"), floorTop = colour("col5"),
                floorBottom = colour("col6");

    Picture b(tower);
    ASSERT_GT(b.w, 0) << "no picture at " << tower;
    // The backdrop: the gradient's colours, darkened a little at most by its pattern.
    auto backdrop = [](const Color& seen, const Color& want) {
        for (float k : {1.0f, 0.93f, 0.88f})
            if (Near(seen, want * k, 0.05f)) return true;
        return false;
    };
    EXPECT_TRUE(backdrop(b.At(0.03f, 0.01f), top)) << b.At(0.03f, 0.01f).ToString();
    EXPECT_TRUE(backdrop(b.At(0.03f, 0.99f), bottom)) << b.At(0.03f, 0.99f).ToString();
    // The floors: bright pixels of the top-to-bottom floor hues over much of the tower.
    const float h5 = ToHsv(floorTop).hue, h6 = ToHsv(floorBottom).hue;
    const float floors = b.Share(0.25f, 0.4f, 0.75f, 0.95f, [&](const Color& c) {
        const Hsv s = ToHsv(c);
        return s.sat > 0.45f && s.val > 0.4f && (HueGap(s.hue, h5) < 18 || HueGap(s.hue, h6) < 18);
    });
    EXPECT_GT(floors, 0.3f);
    // The walls: near-black parts further down.
    EXPECT_GT(b.Share(0.25f, 0.55f, 0.75f, 0.98f, [](const Color& c) { return ToHsv(c).val < 0.3f; }), 0.03f);
    // The ball: a sphere in the palette's ball colour at the top of the tower. The box spans the
    // whole hop (up to 1.1 above its floor), from the pipe's top down to the floor, so the check
    // does not hang on the moment of the hop the picture catches.
    const float ballHue = ToHsv(colour("col4")).hue;
    EXPECT_GT(b.Share(0.4f, 0.22f, 0.6f, 0.5f,
                      [&](const Color& c) {
                          const Hsv s = ToHsv(c);
                          return s.sat > 0.35f && s.val > 0.5f && HueGap(s.hue, ballHue) < 14;
                      }),
              0.04f);
}

}  // namespace
