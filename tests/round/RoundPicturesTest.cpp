// Pictures of the round in a real window (under xvfb-run; skipped when it is not installed): the
// test runs this binary again under xvfb-run, where the worker below plays two rounds of the real
// "Play" scene and takes its pictures: mid-fall, with the smashed floors' parts flying out, and in
// fire mode, with the flames on the ball. The pictures are read back and checked for what a player
// sees, each against a picture of the same moment's scene at rest.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "tests/round/RoundWorld.h"
#include "tests/support/Picture.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"
#include "tests/support/Xvfb.h"

namespace {

using engine::Color;

using testsupport::Picture;

// Flame colours: saturated and bright orange (red the strongest, green well over blue but well
// under red, unlike the pink of the ball's trail, the red of the level badges or the gold of the
// stars on the floors).
bool Fiery(const Color& c) {
    const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    return mx > 0.75f && (mx - mn) / mx > 0.55f && c.r >= mx - 1e-6f && c.g >= c.b + 0.12f &&
           c.g <= 0.8f * c.r;
}

// Where the worker puts its pictures: set only for the run under xvfb-run.
const char* kDirVariable = "SC_ROUND_PICTURES";

TEST(RoundPicturesWorker, TakesThePictures) {
    const char* dir = std::getenv(kDirVariable);
    if (!dir) GTEST_SKIP() << "runs under RoundPictures only";
    const std::string out = dir;
    {
        // Mid-fall: the first floors smashed, their parts thrown out of the tower.
        roundtest::Round r(true);
        ASSERT_TRUE(r.renderer);
        r.Play();
        ASSERT_TRUE(r.renderer->Screenshot(out + "/rest.png"));
        r.Finger(true);
        ASSERT_TRUE(r.RunUntil([&] { return r.game()->smashed() >= 3; }, 2));
        r.Run(0.12);
        ASSERT_TRUE(r.renderer->Screenshot(out + "/fall.png"));
        r.Finger(false);
    }
    {
        // Fire mode: the ball burning down through the walls.
        roundtest::Round r(true);
        ASSERT_TRUE(r.renderer);
        ASSERT_TRUE(roundtest::BurnDown(r));
        ASSERT_TRUE(r.renderer->Screenshot(out + "/fire.png"));
    }
}

TEST(RoundPictures, PartsFlyMidFallAndFlamesShowOnTheBall) {
    const std::string xvfb = testsupport::FindXvfbRun();
    if (xvfb.empty()) GTEST_SKIP() << "xvfb-run is not installed";
    testsupport::TempDir dir;
    auto r =
        testsupport::RunWorkerUnderXvfb(xvfb, "RoundPicturesWorker.*", kDirVariable, dir.path().string());
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    ASSERT_NE(r.out.find("[  PASSED  ] 1 test"), std::string::npos) << r.out;

    Picture rest(dir.file("rest.png")), fall(dir.file("fall.png")), fire(dir.file("fire.png"));
    ASSERT_GT(rest.w, 0);
    ASSERT_EQ(fall.w, rest.w);
    ASSERT_EQ(fire.w, rest.w);
    // Mid-fall the flying parts cover much of the sides, where the tower at rest shows the backdrop.
    const float sides = fall.Changed(rest, 0, 0.2f, 0.15f, 0.8f) + fall.Changed(rest, 0.85f, 0.2f, 1, 0.8f);
    EXPECT_GT(sides, 0.04f) << sides;
    // In fire mode flames burn around the ball, in the middle of the picture; at rest there are none.
    const float flames = fire.Share(0.3f, 0.25f, 0.7f, 0.6f, Fiery);
    const float calm = rest.Share(0.3f, 0.25f, 0.7f, 0.6f, Fiery);
    EXPECT_GT(flames, 0.01f) << flames;
    EXPECT_GT(flames, 4 * calm + 0.01f) << flames << " against " << calm;
}

}  // namespace
