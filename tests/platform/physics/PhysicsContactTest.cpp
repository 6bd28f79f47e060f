#include <gtest/gtest.h>

#include <algorithm>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "tests/platform/physics/PhysicsTestSupport.h"

using namespace engine;
using physics_test::Recorder;
using physics_test::SectorMesh;

namespace {

using Lines = std::vector<std::string>;

Lines Sorted(Lines l) {
    std::sort(l.begin(), l.end());
    return l;
}

class PhysicsContactTest : public ::testing::Test {
protected:
    // A tower of `floors` rings of ten segments 0.28 apart (floor k's top at y = -0.28 k); the
    // floors listed in `walls` are solid, the others triggers. Parts are frozen bodies, as in play.
    SceneObject* MakeTower(int floors, std::vector<int> walls, float thickness) {
        SceneObject* tower = SceneObject::Create("tower");
        auto mesh = SectorMesh(0.3f, 1.0f, 36, thickness);
        for (int k = 0; k < floors; ++k) {
            SceneObject* floor = SceneObject::Create("floor" + std::to_string(k), tower);
            floor->transform().SetLocalPosition({0, -0.28f * k, 0});
            bool wall = std::count(walls.begin(), walls.end(), k) > 0;
            for (int j = 0; j < 10; ++j) {
                SceneObject* part =
                    SceneObject::Create("f" + std::to_string(k) + "p" + std::to_string(j), floor);
                part->transform().SetLocalRotation(Quaternion::Euler(0, 36.0f * j, 0));
                part->AddComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeAll);
                auto* c = part->AddComponent<MeshCollider>();
                c->SetSharedMesh(mesh);
                c->SetIsTrigger(!wall);
                part->AddComponent<Recorder>(&log);
            }
        }
        return tower;
    }
    // A ball over segment 0 of every floor: a dynamic body without gravity, rotation frozen.
    SceneObject* MakeBall(float radius, float y = 0.5f) {
        SceneObject* ball = SceneObject::Create("ball");
        ball->transform().SetPosition({0.65f, y, 0});
        auto* rb = ball->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
        ball->AddComponent<SphereCollider>()->SetRadius(radius);
        ball->AddComponent<Recorder>(&log);
        return ball;
    }

    Engine engine;
    Lines log;
};

struct DriveCase {
    float radius;
    float thickness;
};

class PhysicsContactDriveTest : public PhysicsContactTest, public ::testing::WithParamInterface<DriveCase> {};

// The ball driven down at 6 units/s meets every free floor once, on both sides, and stops on the
// first wall with one collision call on each side; the floor under the wall is never reached. The
// thin case (a step of 0.12 carries the ball past a whole part) holds only with the sweeps.
TEST_P(PhysicsContactDriveTest, DrivenBallReportsEveryTriggerOnceAndStopsOnFirstWall) {
    const DriveCase p = GetParam();
    MakeTower(8, {6}, p.thickness);
    SceneObject* ball = MakeBall(p.radius);
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetVelocity(Vector3::down() * 6);
    engine.RunFor(2.0);

    Lines expected;
    for (int k = 0; k < 6; ++k) {
        std::string part = "f" + std::to_string(k) + "p0";
        expected.push_back("ball trigger " + part);
        expected.push_back(part + " trigger ball");
    }
    expected.push_back("ball collide f6p0");
    expected.push_back("f6p0 collide ball");
    EXPECT_EQ(Sorted(log), Sorted(expected));
    // Resting on the wall's top (y = -1.68), its velocity into the wall gone.
    EXPECT_NEAR(ball->transform().position().y, -1.68f + p.radius, 0.01f);
    EXPECT_NEAR(rb->velocity().y, 0, 1e-3f);
    // What each side was told: pushed up (the ball) and down (the wall), met at 6 units/s.
    auto* ballLog = ball->GetComponent<Recorder>();
    auto* wallLog = FindObject("f6p0")->GetComponent<Recorder>();
    ASSERT_EQ(ballLog->collisions.size(), 1u);
    ASSERT_EQ(wallLog->collisions.size(), 1u);
    const Collision& hit = ballLog->collisions[0];
    EXPECT_EQ(hit.sceneObject, FindObject("f6p0"));
    EXPECT_EQ(hit.rigidbody, FindObject("f6p0")->GetComponent<Rigidbody>());
    ASSERT_GE(hit.contactCount, 1);
    EXPECT_NEAR(hit.GetContact(0).normal.y, 1, 1e-3f);
    EXPECT_NEAR(hit.GetContact(0).point.y, -1.68f, 0.01f);
    EXPECT_EQ(hit.GetContact(0).thisCollider, ball->GetComponent<Collider>());
    EXPECT_NEAR(hit.relativeVelocity.y, -6, 1e-3f);
    EXPECT_NEAR(wallLog->collisions[0].GetContact(0).normal.y, -1, 1e-3f);
    EXPECT_EQ(wallLog->collisions[0].sceneObject, ball);
}

INSTANTIATE_TEST_SUITE_P(PhysicsSizes, PhysicsContactDriveTest,
                         ::testing::Values(DriveCase{0.1f, 0.1f}, DriveCase{0.02f, 0.02f}));

TEST_F(PhysicsContactTest, BodyOfInactiveObjectReportsNothingUntilActiveAgain) {
    MakeTower(3, {2}, 0.1f);
    SceneObject* ball = MakeBall(0.1f);
    ball->GetComponent<Rigidbody>()->SetVelocity(Vector3::down() * 6);
    ball->SetActive(false);
    engine.RunFor(1.0);
    EXPECT_TRUE(log.empty());
    EXPECT_FLOAT_EQ(ball->transform().position().y, 0.5f);

    ball->SetActive(true);
    engine.RunFor(1.0);
    EXPECT_EQ(log.size(), 6u);  // two floors of triggers and the wall, each on both sides
}

// The ball's own collider and a small trigger marker on a child object both enter a free part: the
// part hears of each by its own collider, the marker's object hears of its own contact, and the
// ball's object (the body's) hears of both.
TEST_F(PhysicsContactTest, ChildColliderContactsNameTheChildAndReachTheBody) {
    MakeTower(1, {}, 0.1f);
    SceneObject* ball = MakeBall(0.1f);
    SceneObject* marker = SceneObject::Create("marker", ball);
    marker->transform().SetLocalPosition({0, -0.1f, 0});
    auto* markerCollider = marker->AddComponent<SphereCollider>();
    markerCollider->SetRadius(0.03f);
    markerCollider->SetIsTrigger(true);
    marker->AddComponent<Recorder>(&log);
    auto* ballCollider = ball->GetComponent<SphereCollider>();
    ball->GetComponent<Rigidbody>()->SetVelocity(Vector3::down() * 6);
    engine.RunFor(0.3);

    EXPECT_EQ(Sorted(log), Sorted({"ball trigger f0p0", "ball trigger f0p0", "f0p0 trigger ball",
                                   "f0p0 trigger marker", "marker trigger f0p0"}));
    auto* part = FindObject("f0p0")->GetComponent<Recorder>();
    ASSERT_EQ(part->triggerOthers.size(), 2u);
    EXPECT_NE(std::find(part->triggerOthers.begin(), part->triggerOthers.end(), markerCollider),
              part->triggerOthers.end());
    EXPECT_NE(std::find(part->triggerOthers.begin(), part->triggerOthers.end(), ballCollider),
              part->triggerOthers.end());
    EXPECT_EQ(markerCollider->attachedRigidbody(), ball->GetComponent<Rigidbody>());
}

// Fire mode ending on the finish ring: the ball arrives as a trigger, the ring's trigger call makes
// it solid, and the very next step reports the solid contact on both sides.
TEST_F(PhysicsContactTest, TriggerTurnedSolidWhileOverlappingCollidesOnTheNextStep) {
    SceneObject* ring = SceneObject::Create("ring");
    ring->AddComponent<BoxCollider>()->SetSize({2, 0.1f, 2});
    auto* ringLog = ring->AddComponent<Recorder>(&log, true);
    SceneObject* ball = MakeBall(0.1f, 0.5f);
    ball->GetComponent<Recorder>()->stamp = true;
    auto* ballCollider = ball->GetComponent<SphereCollider>();
    ballCollider->SetIsTrigger(true);
    ringLog->onTrigger = [&](Collider& other) {
        if (&other == ballCollider) ballCollider->SetIsTrigger(false);
    };
    ball->GetComponent<Rigidbody>()->SetVelocity(Vector3::down() * 6);
    engine.RunFor(1.0);

    ASSERT_EQ(log.size(), 4u);
    const std::string step = log[0].substr(0, log[0].find(' '));
    const std::string next = std::to_string(std::stoi(step) + 1);
    EXPECT_EQ(Sorted(log), Sorted({step + " ring trigger ball", step + " ball trigger ring",
                                   next + " ring collide ball", next + " ball collide ring"}));
}

// Touching, parting and touching again reports twice; a contact that lasts reports once.
TEST_F(PhysicsContactTest, PairReportsAgainOnlyAfterParting) {
    SceneObject* zone = SceneObject::Create("zone");
    auto* box = zone->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    zone->AddComponent<Recorder>(&log);
    SceneObject* floor = SceneObject::Create("floor");
    floor->transform().SetPosition({10, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({4, 1, 4});
    floor->AddComponent<Recorder>(&log);

    SceneObject* ball = MakeBall(0.2f);
    auto* rb = ball->GetComponent<Rigidbody>();
    for (float x : {0.0f, 3.0f, 0.0f, 0.1f, 3.0f}) {
        rb->SetPosition({x, 0, 0});
        engine.RunFor(0.1);
    }
    EXPECT_EQ(std::count(log.begin(), log.end(), "zone trigger ball"), 2);

    // Dropped on the floor under gravity, the ball rests there for a second: one contact.
    log.clear();
    rb->SetUseGravity(true);
    rb->SetPosition({10, 0.5f, 0});
    engine.RunFor(1.5);
    EXPECT_EQ(Sorted(log), Sorted({"ball collide floor", "floor collide ball"}));
    EXPECT_NEAR(ball->transform().position().y, 0.2f, 0.02f);
}

TEST_F(PhysicsContactTest, KilledLayerMeetsNothingAndTheLayerMatrixFiltersPairs) {
    ASSERT_EQ(LayerMask::NameToLayer("KILLED"), LayerMask::kKilled);
    for (int layer = 0; layer < LayerMask::kLayerCount; ++layer)
        EXPECT_TRUE(Physics::GetIgnoreLayerCollision(LayerMask::kKilled, layer)) << layer;

    SceneObject* floor = SceneObject::Create("floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({4, 1, 4});
    floor->AddComponent<Recorder>(&log);
    SceneObject* zone = SceneObject::Create("zone");
    zone->transform().SetPosition({0, 1.5f, 0});
    auto* trigger = zone->AddComponent<BoxCollider>();
    trigger->SetIsTrigger(true);
    zone->AddComponent<Recorder>(&log);

    struct Case {
        int ballLayer;
        int ignoreA, ignoreB;  // a pair of layers told not to meet, or -1
        bool meets;
    };
    const int water = LayerMask::NameToLayer("Water");
    for (Case c : {Case{LayerMask::kKilled, -1, -1, false}, Case{water, water, LayerMask::kDefault, false},
                   Case{water, -1, -1, true}}) {
        SCOPED_TRACE(c.ballLayer);
        log.clear();
        if (c.ignoreA >= 0) Physics::IgnoreLayerCollision(c.ignoreA, c.ignoreB);
        SceneObject* ball = MakeBall(0.2f, 3.0f);
        ball->SetLayer(c.ballLayer);
        ball->GetComponent<Rigidbody>()->SetUseGravity(true);
        engine.RunFor(1.5);
        if (c.meets) {
            EXPECT_EQ(Sorted(log), Sorted({"ball collide floor", "floor collide ball", "ball trigger zone",
                                           "zone trigger ball"}));
            EXPECT_NEAR(ball->transform().position().y, 0.2f, 0.02f);
        } else {
            EXPECT_TRUE(log.empty());
            EXPECT_LT(ball->transform().position().y, -1.0f);  // fell through
        }
        if (c.ignoreA >= 0) Physics::IgnoreLayerCollision(c.ignoreA, c.ignoreB, false);
        DestroyImmediate(ball);
    }
}

// A disabled collider, or one on an inactive object, is out of the world; enabled or activated
// again, it is back.
TEST_F(PhysicsContactTest, DisabledColliderAndInactiveObjectLeaveTheWorld) {
    SceneObject* floor = SceneObject::Create("floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    auto* box = floor->AddComponent<BoxCollider>();
    box->SetSize({4, 1, 4});
    floor->AddComponent<Recorder>(&log);

    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "disabled collider" : "inactive object");
        log.clear();
        if (way == 0)
            box->SetEnabled(false);
        else
            floor->SetActive(false);
        EXPECT_FALSE(box->inWorld());
        EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::down(), 10, Physics::kAllLayers));
        SceneObject* ball = MakeBall(0.2f, 1.0f);
        ball->GetComponent<Rigidbody>()->SetUseGravity(true);
        engine.RunFor(0.5);
        EXPECT_TRUE(log.empty());
        EXPECT_LT(ball->transform().position().y, -0.1f);

        if (way == 0)
            box->SetEnabled(true);
        else
            floor->SetActive(true);
        EXPECT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down(), 10, Physics::kAllLayers));
        ball->GetComponent<Rigidbody>()->SetPosition({0, 1, 0});
        ball->GetComponent<Rigidbody>()->SetVelocity(Vector3::zero());
        engine.RunFor(1.0);
        EXPECT_EQ(Sorted(log), Sorted({"ball collide floor", "floor collide ball"}));
        DestroyImmediate(ball);
    }
}

// A part's contact calls may take other colliders out of the world (a floor smashed by one part
// switches all of its colliders off): pairs with colliders that left are skipped.
TEST_F(PhysicsContactTest, PairsWhoseColliderLeftDuringTheCallsAreSkipped) {
    SceneObject* floor = SceneObject::Create("floor");
    std::vector<Collider*> parts;
    for (int i = 0; i < 2; ++i) {
        SceneObject* part = SceneObject::Create("part" + std::to_string(i), floor);
        part->transform().SetLocalPosition({i * 0.3f, 0, 0});
        auto* c = part->AddComponent<BoxCollider>();
        c->SetSize({0.3f, 0.1f, 0.3f});
        c->SetIsTrigger(true);
        parts.push_back(c);
        part->AddComponent<Recorder>(&log)->onTrigger = [&](Collider&) {
            for (Collider* p : parts) p->SetEnabled(false);
        };
    }
    SceneObject* ball = MakeBall(0.2f, 1.0f);
    ball->transform().SetPosition({0.15f, 1, 0});  // over both parts
    ball->GetComponent<Rigidbody>()->SetVelocity(Vector3::down() * 6);
    engine.RunFor(0.5);
    EXPECT_EQ(
        std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("part", 0) == 0; }),
        1);
}

// A body made of two solid colliders lands on its lower one: that child is named on both sides,
// and the call reaches the child's object and the body's.
TEST_F(PhysicsContactTest, CompoundBodyContactsNameTheChildThatTouches) {
    SceneObject* floor = SceneObject::Create("floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({4, 1, 4});
    auto* floorLog = floor->AddComponent<Recorder>(&log);
    SceneObject* body = SceneObject::Create("body");
    body->transform().SetPosition({0, 1, 0});
    body->AddComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeRotation);
    body->AddComponent<SphereCollider>()->SetCenter({0, 0.5f, 0});
    body->AddComponent<Recorder>(&log);
    SceneObject* foot = SceneObject::Create("foot", body);
    foot->transform().SetLocalPosition({0, -0.5f, 0});
    auto* footBox = foot->AddComponent<BoxCollider>();
    footBox->SetSize({0.4f, 0.2f, 0.4f});
    foot->AddComponent<Recorder>(&log);
    engine.RunFor(1.5);

    EXPECT_EQ(Sorted(log), Sorted({"floor collide foot", "foot collide floor", "body collide floor"}));
    ASSERT_EQ(floorLog->collisions.size(), 1u);
    EXPECT_EQ(floorLog->collisions[0].collider, footBox);
    EXPECT_EQ(floorLog->collisions[0].sceneObject, body);      // the other side's body
    EXPECT_NEAR(body->transform().position().y, 0.6f, 0.02f);  // standing on its foot
}

// A handler may destroy the other side's object at once; nothing is called on it afterwards.
TEST_F(PhysicsContactTest, ObjectDestroyedDuringItsContactGetsNoFurtherCalls) {
    SceneObject* ball = MakeBall(0.2f, 1.0f);  // registered first: its side is called first
    SceneObject* zone = SceneObject::Create("zone");
    auto* box = zone->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    zone->AddComponent<Recorder>(&log);
    ball->GetComponent<Recorder>()->onTrigger = [&](Collider&) { DestroyImmediate(zone); };
    ball->GetComponent<Rigidbody>()->SetVelocity(Vector3::down() * 6);
    engine.RunFor(0.5);
    EXPECT_EQ(log, (Lines{"ball trigger zone"}));
    EXPECT_EQ(engine.System<PhysicsWorld>().stats().colliders, 1);
}

}  // namespace
