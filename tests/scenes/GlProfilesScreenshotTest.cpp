// The renderer on both of its OpenGLs: the same moments drawn on a desktop GL 3.3 core context and
// on an OpenGL ES 3.0 one (the API of phones and, as WebGL 2, of browsers), offscreen on the
// headless clock under xvfb-run (skipped when it is not installed). Each run must say it got the
// context it asked for and raise no GL error, and each pair of pictures must match within what
// floating-point precision moves: the menu over the tower, a round mid-smash (flying parts,
// particles, the splat, the hit flash) and the settings page (captions, icons, switches).

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/support/AdsConfig.h"
#include "tests/support/Picture.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"
#include "tests/support/Xvfb.h"

namespace {

using testsupport::Picture;

// The mean difference of all channels, 0 to 1.
float MeanDifference(const Picture& a, const Picture& b) {
    double sum = 0;
    for (size_t i = 0; i < a.px.size(); ++i)
        sum += std::fabs(a.px[i].r - b.px[i].r) + std::fabs(a.px[i].g - b.px[i].g) +
               std::fabs(a.px[i].b - b.px[i].b);
    return a.px.empty() ? 1 : static_cast<float>(sum / (3.0 * static_cast<double>(a.px.size())));
}

TEST(GlProfiles, TheMenuARoundAndASettingsPageDrawAlikeOnDesktopGlAndOnEs) {
    const std::string xvfb = testsupport::FindXvfbRun();
    if (xvfb.empty()) GTEST_SKIP() << "xvfb-run is not installed";
    const char* shots[] = {"menu", "settings", "smash"};
    testsupport::TempDir dir;
    for (const std::string profile : {"desktop", "es"}) {
        auto path = [&](const char* name) { return dir.file(profile + "-" + name + ".png"); };
        testsupport::WriteText(dir.file(profile + ".txt"),
                               "wait 5\nscreenshot " + path("menu") +
                                   "\nclick SettingsButton\nwait 1\nscreenshot " + path("settings") +
                                   "\nclick CloseButton\nwait 1\nclick PlayButton\nwait 0.5\npress\n"
                                   "wait 0.35\nscreenshot " +
                                   path("smash") + "\nquit\n");
        const auto r = testsupport::RunUnderXvfb(
            xvfb, "1280x1024x24", SC_GAME_BINARY,
            {"--headless", "--gl", profile, "--data-dir", dir.file(profile + "-data"), "--seed", "3",
             "--script", dir.file(profile + ".txt"), "--log", dir.file(profile + ".log"), "--ads-config",
             testsupport::UnfilledAdsUrl()},
            dir.path().string());
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::string log = testsupport::ReadText(dir.file(profile + ".log"));
        const std::string got =
            profile == "es" ? "renderer: OpenGL ES 3.0 context" : "renderer: OpenGL 3.3 core context";
        EXPECT_NE(log.find(got), std::string::npos) << log.substr(0, 400);
        EXPECT_EQ(log.find("OpenGL error"), std::string::npos);
    }

    for (const char* name : shots) {
        const Picture desktop(dir.file(std::string("desktop-") + name + ".png"));
        const Picture es(dir.file(std::string("es-") + name + ".png"));
        ASSERT_GT(desktop.w, 0) << name;
        ASSERT_EQ(desktop.w, es.w) << name;
        ASSERT_EQ(desktop.h, es.h) << name;
        // Rounding may move a channel by a step or two here and there, an edge pixel a little more;
        // a missing draw, a wrong blend or a shading change moves whole areas.
        EXPECT_LT(desktop.Changed(es, 0, 0, 1, 1), 0.002f) << name;
        EXPECT_LT(MeanDifference(desktop, es), 0.004f) << name;
    }
    // Three different moments, so a frame that never changed (or stayed blank) cannot pass.
    const Picture menu(dir.file("es-menu.png")), settings(dir.file("es-settings.png")),
        smash(dir.file("es-smash.png"));
    EXPECT_GT(menu.Changed(settings, 0, 0, 1, 1), 0.1f);
    EXPECT_GT(menu.Changed(smash, 0, 0, 1, 1), 0.1f);
}

}  // namespace
