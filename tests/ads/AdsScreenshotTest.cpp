// What a player sees of the adverts, in pictures taken under a virtual X server: a rewarded advert
// over the menu (network, kind, creative, countdown, close control, reward state) and, once it has
// gone, the banner at the foot of the screen with its backdrop showing above it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/support/Picture.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"
#include "tests/support/Xvfb.h"

namespace {

using engine::Color;
using testsupport::Picture;

bool Near(const Color& a, const Color& b, float tol) {
    return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
}

TEST(AdsScreenshot, AFullScreenAdCoversTheGameAndTheBannerSitsOnItsBackdrop) {
    const std::string xvfb = testsupport::FindXvfbRun();
    if (xvfb.empty()) GTEST_SKIP() << "xvfb-run is not installed";
    testsupport::TempDir dir;
    const std::string full = dir.file("advert.png"), earned = dir.file("earned.png"),
                      banner = dir.file("banner.png");
    testsupport::WriteText(dir.file("script.txt"), R"(until ads.fullScreen.kind "app_open"
until ads.fullScreen null
until ads.rewardReady true
click WatchAdButton
until ads.fullScreen.kind "rewarded"
wait 1
screenshot )" + full + R"(
wait 3.7
screenshot )" + earned + R"(
until ads.fullScreen null
wait 0.5
screenshot )" + banner + "\nquit\n");
    auto r = testsupport::RunUnderXvfb(
        xvfb, "1280x1024x24", SC_PAGES_PROBE,
        {"--headless", "--data-dir", dir.file("data"), "--seed", "3", "--script", dir.file("script.txt")},
        dir.path().string());
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // The advert covers everything: its dark page, the top bar with the network's name in white and
    // the close control at its right, a bright creative in the middle, the countdown in white and the
    // reward's state in gold under it.
    Picture a(full);
    ASSERT_GT(a.w, 0) << "no picture at " << full;
    const Color page{0.06f, 0.06f, 0.09f, 1}, bar{0.14f, 0.14f, 0.19f, 1}, close{0.32f, 0.32f, 0.38f, 1};
    EXPECT_TRUE(Near(a.At(0.02f, 0.5f), page, 0.03f)) << a.At(0.02f, 0.5f).ToString();
    EXPECT_TRUE(Near(a.At(0.5f, 0.02f), bar, 0.03f)) << a.At(0.5f, 0.02f).ToString();
    EXPECT_TRUE(Near(a.At(0.9f, 0.03f), close, 0.04f) || Near(a.At(0.9f, 0.03f), {1, 1, 1, 1}, 0.1f));
    auto white = [](const Color& c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
    EXPECT_GT(a.Share(0.04f, 0.02f, 0.4f, 0.07f, white), 0.03f) << "the network's name";
    EXPECT_GT(a.Share(0.86f, 0.01f, 0.97f, 0.08f, white), 0.02f) << "the close control's cross";
    EXPECT_GT(a.Share(0.15f, 0.2f, 0.85f, 0.7f, [](const Color& c) { return c.r + c.g + c.b > 1.2f; }), 0.8f)
        << "the creative";
    EXPECT_GT(a.Share(0.2f, 0.8f, 0.8f, 0.85f, white), 0.01f) << "the countdown";
    auto gold = [](const Color& c) { return c.r > 0.9f && c.g > 0.7f && c.g < 0.95f && c.b < 0.5f; };
    EXPECT_GT(a.Share(0.1f, 0.86f, 0.9f, 0.9f, gold), 0.01f) << "the reward's state";
    // Nothing of the game shows through.
    EXPECT_LT(a.Share(0.0f, 0.9f, 1.0f, 1.0f, [&](const Color& c) { return !Near(c, page, 0.1f); }), 0.1f);

    // Near its end the reward is earned and the bar along the foot is almost full.
    Picture e(earned);
    ASSERT_GT(e.w, 0);
    EXPECT_GT(e.Share(0.1f, 0.86f, 0.9f, 0.9f, gold), 0.01f);
    EXPECT_GT(e.Share(0.1f, 0.918f, 0.85f, 0.924f, gold), 0.7f) << "the progress bar";
    EXPECT_LT(a.Share(0.1f, 0.918f, 0.85f, 0.924f, gold), 0.3f);

    // Afterwards the menu again, with the banner along the foot (white, the gold "Ad" badge at its
    // left) and its dark backdrop just above it.
    Picture b(banner);
    ASSERT_GT(b.w, 0);
    const float strip = 131.25f / 1920;  // the banner's height: 50 dp at 420 dpi
    EXPECT_TRUE(Near(b.At(0.5f, 1 - strip / 4), {0.97f, 0.97f, 0.98f, 1}, 0.04f))
        << b.At(0.5f, 1 - strip / 4).ToString();
    EXPECT_GT(b.Share(0.0f, 1 - strip, 0.15f, 1.0f, gold), 0.1f) << "the Ad badge";
    const float above = 1 - strip - 8.0f / 1920;
    EXPECT_LT(b.At(0.03f, above).r + b.At(0.03f, above).g + b.At(0.03f, above).b, 0.8f)
        << "the backdrop: " << b.At(0.03f, above).ToString();
    EXPECT_GT(b.At(0.03f, 0.5f).r + b.At(0.03f, 0.5f).g + b.At(0.03f, 0.5f).b, 1.5f) << "the game above it";
}

}  // namespace
