// The ball driven down onto the seams of a floor, in the test's own engine: the top floor walled on
// every other part, the tower held still and the floor turned so that each seam between a wall and
// a free part (and a little to either side of it) lies under the ball's centre. However the contacts
// come, the press ends in a smash, a rest on a wall or a death, and the ball never leaves its line
// along the tower.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gameplay/BallMovingManager.h"
#include "gameplay/FigureManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/RoadManager.h"
#include "gameplay/RotationPartManage.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/ui/UiSystem.h"
#include "scenes/TowerReadout.h"
#include "tests/round/RoundWorld.h"

namespace {

using namespace engine;
using namespace spindle;
using roundtest::Round;

float Wrap(float a) {
    return std::remainder(a, 2 * Mathf::PI);
}

TEST(RoundSeams, APressOnAnySeamEndsInASmashARestOrADeathAndTheBallKeepsToItsLine) {
    // The sense in which a turn about y carries the angles of the tower view.
    const Vector3 turned = Quaternion::Euler(0, 90, 0) * Vector3::forward();
    const float sense = std::atan2(turned.x, turned.z) > 0 ? 1.0f : -1.0f;
    constexpr int kParts = 8;  // level 1's figure
    Round r;
    r.Play();
    r.engine->FindObject("TowerParts")->GetComponent<RotationPartManage>()->speed = 0;
    // After each crash, a new round through the game-over page, as a player starts one.
    auto again = [&r] {
        auto& ui = r.engine->System<UiSystem>();
        ASSERT_TRUE(
            r.RunUntil([&] { return ui.FindWidget("RestartButton") || ui.FindWidget("NoThanksButton"); }, 5));
        if (!ui.FindWidget("RestartButton")) {
            ASSERT_TRUE(r.Click("NoThanksButton"));
            ASSERT_TRUE(r.RunUntil([&] { return ui.FindWidget("RestartButton").has_value(); }, 5));
        }
        r.Run(0.3);
        ASSERT_TRUE(r.Click("RestartButton"));
        ASSERT_TRUE(r.RunUntil([&] { return ui.FindWidget("PlayButton").has_value(); }, 5));
        r.Run(0.3);
        r.Play();
    };
    for (int seam = 0; seam < kParts; ++seam) {
        for (const float off : {-0.06f, 0.0f, 0.06f}) {
            SCOPED_TRACE("seam " + std::to_string(seam) + ", " + std::to_string(off) + " rad off");
            if (r.motion()->isDead()) again();
            ASSERT_FALSE(r.motion()->isDead());
            ASSERT_FALSE(r.game()->finished());
            r.Finger(false);
            SceneObject* floor = r.game()->roadBuilderObj->partObj->GetChild(0);
            FigureManager* figure = floor->GetComponent<FigureManager>();
            ASSERT_EQ(figure->partCnt, kParts);
            figure->FigureMaskSet({1, 0, 1, 0, 1, 0, 1, 0, 0, 0}, figure->col1, Color::black());
            r.Frame();

            // Turn the floor so that the seam after part `seam` (and `off`) is under the ball.
            TowerView v;
            ASSERT_TRUE(ReadTower(2, v));
            ASSERT_EQ(v.floors[0].parts.size(), static_cast<size_t>(kParts));
            const auto& parts = v.floors[0].parts;
            const TowerPart& a = parts[static_cast<size_t>(seam)];
            const TowerPart& b = parts[static_cast<size_t>((seam + 1) % kParts)];
            ASSERT_NE(a.wall, b.wall);
            const float half = Wrap(b.angle() - a.angle()) / 2;
            const float middle = a.angle() + half;
            const float turn = Wrap(v.ballAngle - (middle + off));
            floor->transform().SetLocalRotation(Quaternion::Euler(0, sense * turn * Mathf::Rad2Deg, 0) *
                                                floor->transform().localRotation());
            r.Frame();
            ASSERT_TRUE(ReadTower(2, v));
            const float seamNow = v.floors[0].parts[static_cast<size_t>(seam)].angle() + half;
            ASSERT_NEAR(Wrap(v.ballAngle - seamNow - off), 0, 1e-3f);

            // Held down, and kept down.
            const Vector3 line = r.motion()->transform().position();
            r.Finger(true);
            const double pressed = r.engine->clock().time;
            double lastEvent = pressed;
            int smashed = r.game()->smashed();
            bool ended = false;
            while (r.engine->clock().time - pressed < 2.5 && !ended) {
                r.Frame();
                const double now = r.engine->clock().time;
                const Vector3 at = r.motion()->transform().position();
                ASSERT_NEAR(at.x, line.x, 1e-5f) << "off the line at " << now - pressed << " s";
                ASSERT_NEAR(at.z, line.z, 1e-5f) << "off the line at " << now - pressed << " s";
                if (r.game()->smashed() != smashed || r.motion()->isStopped()) lastEvent = now;
                smashed = r.game()->smashed();
                ended = r.motion()->isDead() || r.game()->finished();
                // Driven, the ball meets a floor every 0.05 s: a fifth of a second with nothing
                // smashed and no wall met is a ball that has lost the tower.
                ASSERT_LT(now - lastEvent, 0.2) << "held with nothing happening";
            }
            // A wall under the ball sooner or later, and held on it past the grace.
            EXPECT_TRUE(ended);
        }
    }
}

}  // namespace
