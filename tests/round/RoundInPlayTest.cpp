// The round on the real "Play" scene in the test's own engine, where what a run cannot show lies
// open: the sounds as they start (their pitches), the haptic rate limit's passes, the fire meter's
// look on the ball, and the finish ring's one payment.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "feedback/VibrationManager.h"
#include "gameplay/BallCoverManager.h"
#include "gameplay/BallManager.h"
#include "gameplay/BallMovingManager.h"
#include "gameplay/FigureManager.h"
#include "gameplay/FigurePartManager.h"
#include "gameplay/FinisherLineManage.h"
#include "gameplay/GameManager.h"
#include "gameplay/RoadManager.h"
#include "gameplay/ShootBallManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UiSystem.h"
#include "progress/CoinCounter.h"
#include "progress/ManageStat.h"
#include "scenes/PlayScene.h"
#include "screens/GameOverPage.h"
#include "screens/MainPageManager.h"
#include "tests/round/RoundWorld.h"
#include "tests/screens/SmashPlayer.h"
#include "tests/support/AdsConfig.h"

namespace {

using namespace engine;
using namespace spindle;
using roundtest::QuickFire;
using roundtest::Round;
using roundtest::Start;

TEST(RoundInPlay, SmashedFloorsClimbInPitchAndTheLightHapticPassesOncePerTwentiethOfASecond) {
    Round r;
    r.Play();
    const float scenePitch = r.Registered("Ball1")->pitch();
    const double pressed = r.engine->clock().time;
    r.Finger(true);
    ASSERT_TRUE(r.RunUntil([&] { return r.game()->smashed() >= 5 || r.motion()->isStopped(); }, 2));
    r.Finger(false);
    ASSERT_EQ(r.game()->smashed(), 5);  // level 1 opens with five empty floors
    EXPECT_EQ(ManageStat::Instance()->cntScore, 5);
    // The smashed floors' parts fly out to the side they lie on (their origins sit on the tower's
    // axis; their middles tell the side): some to the left, some to the right.
    int left = 0, right = 0;
    for (FigurePartManager* p : r.engine->FindComponents<FigurePartManager>()) {
        if (p->sceneObject()->layer() != LayerMask::kKilled) continue;
        const Transform& t = p->transform();
        const float middle = t.position().x + t.TransformDirection(Vector3::up()).x;
        const float vx = p->GetComponent<Rigidbody>()->velocity().x;
        EXPECT_EQ(vx < 0, middle < 0) << middle;
        (vx < 0 ? left : right) += 1;
    }
    EXPECT_GT(left, 5);
    EXPECT_GT(right, 5);

    // "Ball1" once per floor, each a fresh copy at the round's pitch: 1 for the first, then up by
    // 0.06 a floor less 0.011 a physics step in between.
    const std::vector<Start> hits = r.StartsOf("Ball1", pressed);
    ASSERT_EQ(hits.size(), 5u);
    EXPECT_FLOAT_EQ(hits[0].pitch, scenePitch);
    for (size_t k = 1; k < hits.size(); ++k) {
        // The fall from 0.06 above the last pitch is a whole number of physics steps' decay.
        const double steps = (hits[k - 1].pitch / scenePitch + 0.06 - hits[k].pitch / scenePitch) / 0.011;
        EXPECT_GE(steps, -1e-3) << k;
        EXPECT_NEAR(steps, std::round(steps), 1e-2) << k;
        EXPECT_GT(hits[k].pitch, hits[k - 1].pitch) << k;
    }
    EXPECT_FLOAT_EQ(r.Registered("Ball1")->pitch(), scenePitch);  // the registered source untouched

    // The light haptic: a pass per smash unless one passed less than 0.05 s before.
    ASSERT_GE(r.lightPasses.size(), 2u);
    std::vector<double> passes;
    for (double t : r.lightPasses)
        if (t >= pressed) passes.push_back(t);
    for (size_t k = 1; k < passes.size(); ++k) EXPECT_GE(passes[k] - passes[k - 1], 0.05 - 1e-9);
    // Every smash passed, or came within 0.05 s of a pass (the sounds are seen at the end of the
    // frame of their physics step).
    for (const Start& h : hits) {
        bool covered = false;
        for (double t : passes) covered = covered || (t <= h.time + 1e-9 && h.time - t < 0.05 + 1.0 / 60);
        EXPECT_TRUE(covered) << h.time;
    }
    EXPECT_LT(passes.size(), hits.size());  // floors 0.28 apart at 6 a second come closer than 0.05 s
}

// Seen from behind (across the axis from their middle) or from outside, for each of a floor's
// parts: whether the renderer skips them there.
struct Sides {
    int hiddenFromBehind = 0, hiddenFromOutside = 0, parts = 0;
};
Sides SidesOf(const SceneObject* floor) {
    Sides s;
    for (const auto& part : floor->children()) {
        const auto* renderer = part->GetComponent<MeshRenderer>();
        if (!renderer || !part->GetComponent<FigurePartManager>()) continue;
        const Transform& t = part->transform();
        const Vector3 axis = t.position(), out = t.TransformDirection(Vector3::up()).normalized();
        ++s.parts;
        s.hiddenFromBehind += renderer->HiddenFrom(axis - out * 5 + Vector3(0, 2, 0), t.localToWorldMatrix());
        s.hiddenFromOutside +=
            renderer->HiddenFrom(axis + out * 5 + Vector3(0, 2, 0), t.localToWorldMatrix());
    }
    return s;
}

TEST(RoundInPlay, FloorsUnderAStandingFloorAreDrawnFromOutsideOnlyUntilTheFloorOverThemIsSmashed) {
    Round r;
    SceneObject* tower = r.game()->roadBuilderObj->partObj.get();
    ASSERT_GE(tower->children().size(), 3u);
    SceneObject* second = tower->children()[1];
    const Sides top = SidesOf(tower->children()[0]), under = SidesOf(second);
    ASSERT_GT(top.parts, 0);
    EXPECT_EQ(top.hiddenFromBehind, 0) << "nothing covers the top floor";
    EXPECT_EQ(under.hiddenFromBehind, under.parts);
    EXPECT_EQ(under.hiddenFromOutside, 0);

    r.Play();
    r.Finger(true);
    ASSERT_TRUE(r.RunUntil([&] { return r.game()->smashed() >= 1; }, 2));
    r.Finger(false);
    r.Frame();
    EXPECT_EQ(SidesOf(second).hiddenFromBehind, 0) << "the floor over it is gone";
    EXPECT_EQ(SidesOf(tower->children()[2]).hiddenFromBehind, SidesOf(tower->children()[2]).parts);
}

TEST(RoundInPlay, AFingerOnTheTowerUnderTheMenuStartsPlayAsThePlayButtonDoes) {
    Round r;
    // Play is off under the menu; a finger on the play area switches it on as Play does: the menu
    // goes, the ball's contacts count, and it smashes the five empty floors instead of falling
    // through them.
    ASSERT_FALSE(r.look()->isValue);
    r.Finger(true);
    EXPECT_TRUE(r.look()->isValue);
    EXPECT_FALSE(r.game()->uiPage->mainMenuPage->IsVisible());
    ASSERT_TRUE(r.RunUntil([&] { return r.game()->smashed() == 5; }, 1));
    r.Finger(false);
    r.Run(0.5);
    EXPECT_EQ(r.game()->smashed(), 5);
    EXPECT_FALSE(r.motion()->isDead());
}

TEST(RoundInPlay, TheCrashAsksForAnInterstitialAndSoundsTheFailAndTheHeavyHapticAfterOneAndAHalfSeconds) {
    Round r;
    r.Play();
    r.Finger(true);  // and held on: the first wall after the empty floors kills after its grace
    ASSERT_TRUE(r.RunUntil([&] { return r.deathTime >= 0; }, 3));
    const int score = ManageStat::Instance()->cntScore;
    EXPECT_GT(score, 0);
    ASSERT_TRUE(r.RunUntil([&] { return !r.StartsOf("LvlFail").empty(); }, 2));
    const std::vector<Start> fail = r.StartsOf("LvlFail");
    ASSERT_EQ(fail.size(), 1u);
    EXPECT_NEAR(fail[0].time - r.deathTime, 1.5, 1.0 / 60 + 1e-6);
    ASSERT_FALSE(r.heavyPasses.empty());
    EXPECT_DOUBLE_EQ(r.heavyPasses.back(), fail[0].time);
    EXPECT_EQ(r.log.Count(testsupport::kInterstitialRequested), 1u);
    EXPECT_EQ(ManageStat::Instance()->HighScorePlayPref(), score);
    EXPECT_EQ(ManageStat::Instance()->cntScore, 0);
    r.Run(1);
    EXPECT_EQ(r.StartsOf("LvlFail").size(), 1u);
}

// Whether any part of the figure is a wall.
bool Walled(const FigureManager& f) {
    for (const auto& child : f.sceneObject()->children())
        if (const auto* p = child->GetComponent<FigurePartManager>(); p && p->IsWall()) return true;
    return false;
}

TEST(RoundInPlay, FireModeSmashesWallsForTwoPointsAndItsRoarStopsWhenTheMeterDrains) {
    Round r;
    r.Play();
    QuickFire(r, 1.0f);
    std::vector<Ref<FigureManager>> walled;
    for (FigureManager* f : r.engine->FindComponents<FigureManager>())
        if (Walled(*f)) walled.emplace_back(f);
    ASSERT_FALSE(walled.empty());
    auto* ballCollider = r.motion()->GetComponent<SphereCollider>();

    const double pressed = r.engine->clock().time;
    r.Finger(true);
    ASSERT_TRUE(r.RunUntil([&] { return r.game()->smashed() >= 12 || r.motion()->isDead(); }, 2));
    int wallsSmashed = 0;  // smashed figures live on for a second after
    for (const auto& f : walled) wallsSmashed += f && f->IsKilled() ? 1 : 0;
    r.Finger(false);
    EXPECT_FALSE(r.motion()->isDead());
    EXPECT_GE(wallsSmashed, 2);
    EXPECT_FALSE(r.log.Contains("Move 3 : "));  // no wall stopped the ball
    // The first floor fills the meter (1 point); every later one in fire mode gives 2.
    const int n = r.game()->smashed();
    EXPECT_EQ(ManageStat::Instance()->cntScore, 1 + 2 * (n - 1));
    EXPECT_TRUE(r.meter()->FireIsOn());
    EXPECT_TRUE(r.look()->IsFireMode());
    EXPECT_TRUE(ballCollider->isTrigger());
    EXPECT_EQ(r.StartsOf("ShootingOn", pressed).size(), 1u);

    // The roar starts 0.2 s after fire mode and plays until the meter has drained.
    ASSERT_TRUE(r.RunUntil([&] { return !r.meter()->FireIsOn(); }, 2));
    const double drained = r.engine->clock().time;
    const std::vector<Start> roar = r.StartsOf("ShootingMode", pressed);
    ASSERT_EQ(roar.size(), 1u);
    EXPECT_LT(roar[0].time, drained);
    r.Frame();
    EXPECT_FALSE(r.Registered("ShootingMode")->isPlaying());
    EXPECT_FALSE(r.look()->IsFireMode());
    EXPECT_FALSE(ballCollider->isTrigger());
    EXPECT_FLOAT_EQ(r.meter()->GiveFill(), 0);
}

TEST(RoundInPlay, TheFinishPaysTheStarsOnceAndASecondLandingAddsNothing) {
    Round r;
    r.Play();
    QuickFire(r, 0.01f);  // fire all the way down
    const int coins = CoinCounter::Instance()->Coins();
    r.Finger(true);
    ASSERT_TRUE(r.RunUntil([&] { return r.game()->finished() || r.motion()->isDead(); }, 5));
    ASSERT_TRUE(r.game()->finished());
    r.Run(0.5);
    const int stars = r.game()->cntStar;
    EXPECT_GT(stars, 0);
    EXPECT_EQ(r.game()->smashed(), 40);
    EXPECT_EQ(CoinCounter::Instance()->Coins(), coins + stars);
    EXPECT_EQ(Prefs::GetInt("TALU_COINS", 0), coins + stars);
    // The ring's trigger took the ball out of fire mode before it landed; the win came once.
    EXPECT_FALSE(r.look()->IsFireMode());
    EXPECT_EQ(r.StartsOf("LvlComplete").size(), 1u);
    EXPECT_EQ(r.Lines("Complete"), 1u);
    auto rings = r.engine->FindComponents<FinisherLineManage>();
    ASSERT_EQ(rings.size(), 1u);
    ASSERT_TRUE(rings[0]->reward());
    EXPECT_EQ(rings[0]->cnt, 1);

    // Driven onto the ring again: the contact is seen and nothing more is paid or played.
    r.game()->OnPress(true);
    ASSERT_TRUE(r.RunUntil([&] { return r.Lines("Complete") >= 2; }, 2));
    r.game()->OnPress(false);
    r.Run(1);
    EXPECT_EQ(CoinCounter::Instance()->Coins(), coins + stars);
    EXPECT_EQ(r.log.Count("Coin Added "), 1u);
    EXPECT_EQ(r.StartsOf("LvlComplete").size(), 1u);
    size_t rewards = 0;
    for (const auto& child : rings[0]->sceneObject()->children())
        rewards += child == rings[0]->reward() ? 1 : 0;
    EXPECT_EQ(rewards, 1u);
    EXPECT_TRUE(r.game()->finished());
}

}  // namespace

namespace {

TEST(RoundInPlay, AContinuedBallIsWholeOnTheHighestFloorLeftAndSmashesOnFromThere) {
    using namespace engine;
    using namespace spindle;
    roundtest::Round r;
    pagestest::SmashPlayer player;
    auto play = [&](pagestest::SmashPlayer::Mode mode, const std::function<bool()>& until, double limit) {
        player.mode = mode;
        const bool done = r.RunUntil(
            [&] {
                player.Step(*r.engine);
                return until();
            },
            limit);
        player.mode = pagestest::SmashPlayer::Mode::Off;
        player.Step(*r.engine);
        return done;
    };
    r.Play();
    r.Finger(true);  // into the first wall
    ASSERT_TRUE(r.RunUntil([&] { return r.motion()->isDead(); }, 10));
    r.Finger(false);
    const int smashed = r.game()->smashed();
    r.Run(10);  // the crash sequence, then a while on the game-over page
    const float x = r.motion()->transform().position().x, z = r.motion()->transform().position().z;
    // As the game-over page does once the rewarded advert has paid: the page goes, the round goes on.
    r.game()->uiPage->gameOverPage->WindHide();
    r.game()->Resume();
    r.Frame();
    const BallCoverManager* cover = r.look()->ballCover.get();
    ASSERT_TRUE(cover && cover->sphereObj.get());
    EXPECT_TRUE(cover->sphereObj->activeInHierarchy()) << "the shattered sphere is whole again";
    EXPECT_FALSE(r.motion()->isDead());
    EXPECT_TRUE(r.game()->continued());
    const float top = r.game()->roadBuilderObj->TopFigurePos().y;
    float low = 1e9f;
    for (int i = 0; i < 40; ++i) {
        r.Frame();
        const Vector3 at = r.motion()->transform().position();
        low = std::min(low, at.y);
        EXPECT_NEAR(at.x, x, 1e-4);
        EXPECT_NEAR(at.z, z, 1e-4) << "where it died along the ring, not at the world origin";
        EXPECT_GE(at.y, top - 1e-3);
    }
    EXPECT_NEAR(low, top, 0.06) << "it bounces on the highest floor left";
    // Driven again, it smashes on from there, floor by floor.
    EXPECT_TRUE(play(
        pagestest::SmashPlayer::Mode::Finish, [&] { return r.game()->smashed() >= smashed + 4; }, 30));
    EXPECT_FALSE(r.game()->finished());
}

}  // namespace
