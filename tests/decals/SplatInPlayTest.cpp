// Paint splats in a real round: the "Play" scene built in the test's own engine, play started from
// the menu's button, the ball bouncing and driven by a finger as a player does. What the player
// sees is checked on the splats the round itself places: where they land and on what, their colour,
// their fade and their removal, and that a smashed part takes them with it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "decals/DecalDotManager.h"
#include "gameplay/BallManager.h"
#include "gameplay/BallMovingManager.h"
#include "gameplay/FigureManager.h"
#include "gameplay/FigurePartManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/RoadManager.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiSystem.h"
#include "scenes/AdsScene.h"
#include "scenes/PlayScene.h"
#include "tests/support/AdsConfig.h"
#include "tests/support/FrameDriver.h"
#include "tests/support/PinnedLayouts.h"

namespace {

using namespace engine;
using spindle::BallManager;
using spindle::BallMovingManager;
using spindle::DecalDotManager;
using spindle::FigureManager;
using spindle::FigurePartManager;
using spindle::GameManager;

// A splat the round placed, with what held when it appeared.
struct Placed {
    Ref<SceneObject> splat;
    Ref<SceneObject> part;  // the object it was placed under
    bool onWall = false;
    bool whileDriven = false;  // the ball was driven down when the frame it appeared in began
    double at = 0;             // game time of the frame it appeared in
};

class Round : public testsupport::FrameDriver<Round> {
public:
    Round() {
        PreferenceStore::SetCurrent(&store);
        engine = std::make_unique<Engine>(EngineConfig{1.0 / 60.0, 4242});
        DeviceOptions device;
        device.platform = RuntimePlatform::LinuxPlayer;
        device.readEnvironment = false;
        EXPECT_EQ(Device::Install(*engine, device), "");
        spindle::AdsSetup::configUrl = testsupport::UnfilledAdsUrl();
        engine->RegisterScene("Play", spindle::BuildPlayScene);
        engine->LoadSceneNow("Play");
        // Level 1 on the layouts these tests are written against: five empty floors over walls.
        testsupport::PinLayouts(*GameManager::Instance()->roadBuilderObj);
        engine->Frame();
        game = GameManager::Instance();
        mover = game->ballMoving.get();
        look = BallManager::Instance();
    }
    ~Round() {
        spindle::AdsSetup::configUrl.clear();
        engine.reset();
        PreferenceStore::SetCurrent(nullptr);
    }
    Round(const Round&) = delete;
    Round& operator=(const Round&) = delete;

    void Frame() {
        // A frame's physics steps come before its input: they see the ball as the last frame left it.
        const bool driven = mover->isMoved();
        engine->Frame();
        for (DecalDotManager* dot : engine->FindComponents<DecalDotManager>(true)) {
            SceneObject* o = dot->sceneObject();
            if (!seen.insert(o->instanceId()).second) continue;
            Placed p;
            p.splat = o;
            p.part = o->parent();
            const auto* part = o->parent() ? o->parent()->GetComponent<FigurePartManager>() : nullptr;
            p.onWall = part && part->IsWall();
            p.whileDriven = driven;
            p.at = engine->clock().time;
            placed.push_back(p);
        }
    }

    // The menu's play button, pressed and released at its centre; then the press bounce plays out.
    bool StartPlay() {
        if (!Click("PlayButton")) return false;
        Run(0.6);
        return look->isValue;
    }
    // A finger on the play area, or lifted.
    void Hold(bool down) { engine->System<UiSystem>().Queue(InputEvent::Finger(down)); }

    static Color ColourOf(const SceneObject* splat) {
        auto m = splat->GetComponent<MeshRenderer>()->material();
        return m ? m->GetColor("_Color") : Color::clear();
    }

    PreferenceStore store{""};
    std::unique_ptr<Engine> engine;
    GameManager* game = nullptr;
    BallMovingManager* mover = nullptr;
    BallManager* look = nullptr;
    std::set<uint64_t> seen;
    std::vector<Placed> placed;
};

// The splats placed since `from` (an index into Round::placed).
std::vector<const Placed*> Since(const Round& r, size_t from) {
    std::vector<const Placed*> out;
    for (size_t i = from; i < r.placed.size(); ++i) out.push_back(&r.placed[i]);
    return out;
}

// The splat's mesh lies on the part whose top is at world height `top`: every vertex within the
// part's body (0.1 thick; the top's profile has grooves, steps and slopes, and paint runs over the
// edges into the gaps between parts) or on the star lying on it (under 0.1 high), none higher
// where the ball is, the mesh facing up on the whole. Painting the ball, the part's underside or
// another floor all fail this.
void ExpectPaintedOnTop(const SceneObject* splat, float top) {
    auto mesh = splat->GetComponent<MeshFilter>()->sharedMesh();
    ASSERT_TRUE(mesh);
    ASSERT_GE(mesh->vertexCount(), 3);
    const Matrix4x4& toWorld = splat->transform().localToWorldMatrix();
    Vector3 up = Vector3::zero();
    for (const Vector3& n : mesh->normals()) up += toWorld.MultiplyVector(n).normalized();
    EXPECT_GT(up.normalized().y, 0.7f);
    for (const Vector3& v : mesh->vertices()) {
        const float y = toWorld.MultiplyPoint(v).y;
        EXPECT_LT(y, top + 0.11f);
        EXPECT_GT(y, top - 0.11f);
    }
}

TEST(SplatInPlay, TheBouncingBallPaintsTheFloorUnderItInItsColour) {
    Round r;
    // The menu is up: the ball bounces, but the parts ignore it.
    r.Run(2);
    EXPECT_TRUE(r.placed.empty());

    ASSERT_TRUE(r.StartPlay());
    const size_t from = r.placed.size();
    // Count the hops (lowest points of the ball) while it bounces for ten seconds.
    int hops = 0;
    float y1 = 1, y2 = 1;
    const double until = r.engine->clock().time + 10;
    while (r.engine->clock().time < until) {
        r.Frame();
        const float y = r.mover->transform().position().y;
        if (y1 < y2 && y1 <= y) ++hops;
        y2 = y1;
        y1 = y;
    }
    const std::vector<const Placed*> placed = Since(r, from);
    EXPECT_GE(hops, 15);
    // Nearly every hop leaves a splat (one may touch two neighbouring parts at once).
    EXPECT_GE(static_cast<float>(placed.size()), 0.85f * static_cast<float>(hops));

    const Color ball = *r.look->ColorGet();
    const SceneObject* topFloor = r.game->roadBuilderObj->partObj->GetChild(0);
    ASSERT_TRUE(topFloor->GetComponent<FigureManager>());
    for (const Placed* p : placed) {
        ASSERT_TRUE(p->splat);
        ASSERT_TRUE(p->part);
        EXPECT_FALSE(p->onWall);
        EXPECT_EQ(p->part->parent(), topFloor) << "on a part of the floor the ball bounces on";
        EXPECT_TRUE(p->part->GetComponent<FigurePartManager>());
        const Color c = Round::ColourOf(p->splat.get());
        EXPECT_TRUE(Color::Approximately(Color(c.r, c.g, c.b, 1), Color(ball.r, ball.g, ball.b, 1)))
            << c.ToString() << " vs the ball's " << ball.ToString();
        // On the floor's top (world y 0, the bottom of a bounce).
        ExpectPaintedOnTop(p->splat.get(), 0.0f);
    }
    // Each one was placed right under the ball: the ball bounces in place, and the turning tower
    // has carried the newest one only a little way since.
    ASSERT_FALSE(placed.empty());
    const Vector3 newest = placed.back()->splat->transform().position(), at = r.mover->transform().position();
    EXPECT_LT(Vector2(newest.x - at.x, newest.z - at.z).magnitude(), 0.35f);
    // The tower turns under the ball: the splats spread along the ball's circle round the axis.
    const Vector3 axis = r.game->roadBuilderObj->transform().position();
    float spread = 0;
    for (const Placed* p : placed) {
        const Vector3 w = p->splat->transform().position();
        EXPECT_NEAR(Vector2(w.x - axis.x, w.z - axis.z).magnitude(),
                    Vector2(at.x - axis.x, at.z - axis.z).magnitude(), 0.05f);
        spread = std::max(spread, Vector2(w.x - newest.x, w.z - newest.z).magnitude());
    }
    EXPECT_GT(spread, 0.5f);
}

TEST(SplatInPlay, DrivenDownTheBallPaintsNoFreePartButTheWallItMeets) {
    Round r;
    ASSERT_TRUE(r.StartPlay());
    r.Run(1);
    const size_t from = r.placed.size();
    const int smashedBefore = r.game->smashed();
    // Held down regardless: the ball smashes the free floors in its way until a wall stops it.
    r.Hold(true);
    ASSERT_TRUE(r.RunUntil([&] { return r.mover->isStopped() || r.mover->isDead(); }, 20));
    r.Frame();
    r.Hold(false);
    r.Run(0.5);
    EXPECT_GT(r.game->smashed(), smashedBefore) << "free parts met on the way down";

    int walls = 0;
    for (const Placed* p : Since(r, from)) {
        if (!p->whileDriven) continue;
        ASSERT_TRUE(p->part);
        EXPECT_TRUE(p->onWall) << "a splat on a free part while the ball was driven, at " << p->at;
        if (!p->onWall || !p->splat) continue;
        ++walls;
        // On the wall's top, where the ball stopped.
        ExpectPaintedOnTop(p->splat.get(), p->part->transform().position().y);
        const Color ball = *r.look->ColorGet();
        const Color c = Round::ColourOf(p->splat.get());
        EXPECT_TRUE(Color::Approximately(Color(c.r, c.g, c.b, 1), Color(ball.r, ball.g, ball.b, 1)));
    }
    EXPECT_EQ(walls, 1) << "one forced splat where the ball met the wall";
}

TEST(SplatInPlay, ASplatFadesOverItsLifetimeAndGoesJustAfter) {
    Round r;
    ASSERT_TRUE(r.StartPlay());
    const size_t from = r.placed.size();
    ASSERT_TRUE(r.RunUntil([&] { return r.placed.size() > from; }, 3));
    const Placed first = r.placed[from];
    auto* dot = first.splat->GetComponent<DecalDotManager>();
    const float life = dot->timeLeft;
    EXPECT_GE(life, 15.0f);
    EXPECT_LE(life, 25.0f);
    // Placed in the frame that was just run: its age is under one frame.
    const float frame = static_cast<float>(r.engine->config().frameDelta);
    EXPECT_LT(dot->time, frame + 1e-6f);
    EXPECT_NEAR(Round::ColourOf(first.splat.get()).a, 1.0f, frame / life + 1e-5f) << "opaque when placed";

    // The ball keeps bouncing on the same floor, so the part under the splat lives on.
    const double born = first.at - dot->time;
    struct Mark {
        float share, alpha;
    };
    for (Mark m : {Mark{0.5f, 0.5f}, Mark{0.8f, 0.2f}, Mark{1.0f, 0.0f}}) {
        while (r.engine->clock().time - born < m.share * life - 1e-6) r.Frame();
        ASSERT_TRUE(first.splat) << m.share;
        ASSERT_TRUE(first.part);
        EXPECT_EQ(first.splat->parent(), first.part.get());
        EXPECT_NEAR(Round::ColourOf(first.splat.get()).a, m.alpha, 2 * frame / life + 1e-5f) << m.share;
    }
    EXPECT_EQ(Round::ColourOf(first.splat.get()).a, 0.0f) << "clear at the end of its lifetime";
    while (r.engine->clock().time - born < life + 0.1 - frame) r.Frame();
    EXPECT_TRUE(first.splat) << "it stays until 0.1 s after";
    while (r.engine->clock().time - born < life + 0.1 + frame) r.Frame();
    EXPECT_FALSE(first.splat) << "gone 0.1 s after its lifetime";
    EXPECT_TRUE(first.part);
}

TEST(SplatInPlay, ASmashedPartTakesItsSplatsWithIt) {
    Round r;
    ASSERT_TRUE(r.StartPlay());
    r.Run(3);
    const SceneObject* topFloor = r.game->roadBuilderObj->partObj->GetChild(0);
    std::vector<Placed> onTop;
    for (const Placed& p : r.placed)
        if (p.splat && p.part && p.part->parent() == topFloor) onTop.push_back(p);
    ASSERT_GE(onTop.size(), 3u);

    // A short press: the ball smashes the floor it was bouncing on.
    r.Hold(true);
    ASSERT_TRUE(r.RunUntil([&] { return r.game->smashed() > 0; }, 2));
    const double smashedAt = r.engine->clock().time;
    r.Hold(false);
    std::vector<Vector3> before;
    for (const Placed& p : onTop) before.push_back(p.splat->transform().position());

    // The parts fly off with their splats on them...
    r.Run(1);
    for (size_t i = 0; i < onTop.size(); ++i) {
        ASSERT_TRUE(onTop[i].splat);
        ASSERT_TRUE(onTop[i].part);
        EXPECT_EQ(onTop[i].splat->parent(), onTop[i].part.get());
        EXPECT_GT((onTop[i].splat->transform().position() - before[i]).magnitude(), 1.0f);
    }
    // ...and the splats go with the parts, long before their own time is up.
    ASSERT_TRUE(r.RunUntil([&] { return !onTop[0].part; }, 4));
    EXPECT_LT(r.engine->clock().time - smashedAt, 3.5);
    for (const Placed& p : onTop) {
        EXPECT_FALSE(p.part);
        EXPECT_FALSE(p.splat);
    }
}

}  // namespace
