#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "tests/platform/physics/PhysicsTestSupport.h"

using namespace engine;
using physics_test::Recorder;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class PhysicsBodyTest : public ::testing::Test {
protected:
    // Frames of exactly one physics step each, so positions can be predicted step by step.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(Clock::kFixedDelta);
    }
    int StepCount() const {
        return static_cast<int>(std::lround(engine.clock().fixedTime / Clock::kFixedDelta));
    }

    Engine engine;
    std::vector<std::string> log;
};

// A part frozen on every axis rides its turning tower (ray casts find it where the tower has
// carried it); once its constraints are removed it flies from there with the velocity it was given,
// under gravity, no longer carried.
TEST_F(PhysicsBodyTest, FrozenBodyFollowsTurningParentThenFliesWhenReleased) {
    SceneObject* tower = SceneObject::Create("tower");
    SceneObject* part = SceneObject::Create("part", tower);
    part->transform().SetLocalPosition({1, 0, 0});
    auto* rb = part->AddComponent<Rigidbody>();
    rb->SetConstraints(RigidbodyConstraints::FreezeAll);
    auto* box = part->AddComponent<BoxCollider>();
    box->SetSize({0.4f, 0.1f, 0.4f});

    for (int i = 1; i <= 30; ++i) {
        tower->transform().SetLocalRotation(Quaternion::Euler(0, 3.0f * i, 0));
        engine.Frame();
    }
    const Vector3 carried = part->transform().position();
    ExpectNear(carried, Quaternion::Euler(0, 90, 0) * Vector3(1, 0, 0), 1e-4f);
    ExpectNear(rb->position(), carried, 1e-5f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(carried + Vector3(0, 1, 0), Vector3::down(), 2, hit));
    EXPECT_EQ(hit.collider, box);
    EXPECT_NEAR(hit.distance, 0.95f, 1e-3f);

    // The smash: constraints off, velocity and spin given, collider off, out of the tower.
    rb->SetConstraints(RigidbodyConstraints::None);
    const Vector3 v{8, 8, 8};
    rb->SetVelocity(v);
    rb->SetAngularVelocity({0, 600, 0});
    box->SetEnabled(false);
    part->SetLayer(LayerMask::kKilled);
    part->SetParent(nullptr);
    const Vector3 start = part->transform().position();
    const int first = StepCount();
    for (int i = 0; i < 10; ++i) {
        tower->transform().Rotate({0, 3, 0});
        Steps(1);
    }
    const int n = StepCount() - first;
    const float dt = static_cast<float>(Clock::kFixedDelta);
    const Vector3 g = Physics::gravity();
    // Semi-implicit steps: velocity first, then position.
    ExpectNear(part->transform().position(), start + v * (n * dt) + g * (dt * dt * n * (n + 1) / 2), 1e-3f);
    ExpectNear(rb->velocity(), v + g * (n * dt), 1e-3f);
    ASSERT_EQ(n, 10);
    // Spin capped at 7 rad/s, then slowed by the default angular drag of 0.05.
    EXPECT_NEAR(rb->angularVelocity().magnitude(), 7 * std::pow(1 / (1 + 0.05 * dt), n), 1e-3f);
}

// Game code moving a dynamic body's object teleports the body there, velocity kept; the body's
// own sets act at once and move its object too.
TEST_F(PhysicsBodyTest, DynamicBodyTeleportsWithItsObjectAndDirectSetsActAtOnce) {
    SceneObject* ball = SceneObject::Create("ball");
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    ball->AddComponent<SphereCollider>()->SetRadius(0.1f);
    rb->SetVelocity({1, 0, 0});
    Steps(5);
    EXPECT_NEAR(ball->transform().position().x, 0.1f, 1e-4f);

    ball->transform().SetPosition({0, 5, 0});
    EXPECT_FLOAT_EQ(rb->position().y, 5);
    Steps(1);
    ExpectNear(ball->transform().position(), {0.02f, 5, 0}, 1e-4f);
    ExpectNear(rb->velocity(), {1, 0, 0}, 1e-5f);

    rb->SetPosition({3, 3, 3});
    rb->SetRotation(Quaternion::Euler(0, 45, 0));
    ExpectNear(ball->transform().position(), {3, 3, 3}, 1e-6f);
    EXPECT_LT(Quaternion::Angle(ball->transform().rotation(), Quaternion::Euler(0, 45, 0)), 1e-3f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 10, 3}, Vector3::down(), 20, hit));
    EXPECT_NEAR(hit.point.y, 3.1f, 1e-3f);

    // Frozen axes take no velocity.
    rb->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    rb->SetVelocity({0, 4, 1});
    Steps(5);
    ExpectNear(ball->transform().position(), {3, 3, 3.1f}, 1e-4f);
}

// A body moved by MovePosition travels there through the step and meets what lies on the way; the
// same jump made with SetPosition meets nothing.
TEST_F(PhysicsBodyTest, MovePositionSweepsTheWayButSetPositionJumps) {
    SceneObject* sheet = SceneObject::Create("sheet");
    auto* c = sheet->AddComponent<BoxCollider>();
    c->SetSize({2, 0.01f, 2});
    c->SetIsTrigger(true);
    sheet->AddComponent<Recorder>(&log);
    SceneObject* ball = SceneObject::Create("ball");
    ball->transform().SetPosition({0, 1, 0});
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    ball->AddComponent<SphereCollider>()->SetRadius(0.05f);
    Steps(1);

    rb->SetPosition({0, -1, 0});
    Steps(2);
    EXPECT_TRUE(log.empty());

    rb->MovePosition({0, 1, 0});
    EXPECT_FLOAT_EQ(ball->transform().position().y, -1);  // not yet: the move is made by the step
    Steps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"sheet trigger ball"}));
    ExpectNear(ball->transform().position(), {0, 1, 0}, 1e-6f);
    ExpectNear(rb->velocity(), Vector3::zero(), 1e-6f);  // the body's own velocity is back
}

// A kinematic body follows its object; contacts need a dynamic side, so it meets the dynamic ball
// but not the static collider it passes.
TEST_F(PhysicsBodyTest, KinematicBodyFollowsItsObjectAndMeetsOnlyDynamicBodies) {
    SceneObject* wall = SceneObject::Create("wall");
    wall->transform().SetPosition({0, 0, 5});
    wall->AddComponent<BoxCollider>()->SetSize({1, 1, 0.2f});
    wall->AddComponent<Recorder>(&log);
    SceneObject* ball = SceneObject::Create("ball");
    ball->transform().SetPosition({0, 0, 10});
    auto* ballBody = ball->AddComponent<Rigidbody>();
    ballBody->SetUseGravity(false);
    ball->AddComponent<SphereCollider>()->SetRadius(0.3f);
    ball->AddComponent<Recorder>(&log);

    SceneObject* pusher = SceneObject::Create("pusher");
    pusher->AddComponent<Rigidbody>()->SetIsKinematic(true);
    pusher->AddComponent<BoxCollider>();
    pusher->AddComponent<Recorder>(&log);
    for (int i = 1; i <= 100; ++i) {
        pusher->transform().SetPosition({0, 0, i * 0.1f});
        Steps(1);
    }
    EXPECT_EQ(std::count(log.begin(), log.end(), "pusher collide wall"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "pusher collide ball"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "ball collide pusher"), 1);
    EXPECT_GT(ball->transform().position().z, 10.4f);  // pushed along
}

// Whether or not the body has a collider (without one the world moves it on its own, as it does
// the debris of smashed floors), it is carried by a moving parent, takes velocity and moves.
TEST_F(PhysicsBodyTest, DynamicBodyWithOrWithoutColliderIsCarriedByItsParentAndMoves) {
    for (bool collider : {true, false}) {
        SCOPED_TRACE(collider ? "with a collider" : "without one");
        SceneObject* parent = SceneObject::Create("parent");
        SceneObject* o = SceneObject::Create("body", parent);
        o->transform().SetLocalPosition({2, 0, 0});
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        if (collider) o->AddComponent<SphereCollider>()->SetRadius(0.1f);
        Steps(1);

        parent->transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
        Steps(1);
        ExpectNear(o->transform().position(), Quaternion::Euler(0, 90, 0) * Vector3(2, 0, 0), 1e-4f);
        ExpectNear(rb->position(), o->transform().position(), 1e-5f);

        rb->SetVelocity({0, 1, 0});
        ExpectNear(rb->velocity(), {0, 1, 0}, 1e-6f);
        const Vector3 before = rb->position();
        Steps(10);
        ExpectNear(rb->position(), before + Vector3(0, 0.2f, 0), 1e-4f);

        rb->MovePosition({5, 5, 5});
        Steps(1);
        ExpectNear(o->transform().position(), {5, 5, 5}, 1e-4f);
        ExpectNear(rb->velocity(), {0, 1, 0}, 1e-5f);
        DestroyImmediate(parent);
    }
}

}  // namespace

namespace {

// Smashed parts flying under a turning tower, each kind given its own start, velocity and spin:
// 0 a slow spin, 1 none, 2 a spin too fast for the small-turn series, 3 moved once in flight.
// Returns every part's local pose after the flight.
std::vector<std::pair<Vector3, Quaternion>> FlyParts(const std::vector<int>& kinds) {
    Engine e;
    SceneObject* tower = SceneObject::Create("tower");
    std::vector<SceneObject*> parts;
    std::vector<Rigidbody*> bodies;
    for (int k : kinds) {
        SceneObject* part = SceneObject::Create("part", tower);
        part->transform().SetLocalPosition({1 + 0.1f * k, 0.2f * k, 0});
        part->transform().SetLocalRotation(Quaternion::Euler(10.0f * k, 20, 30));
        auto* rb = part->AddComponent<Rigidbody>();
        if (k == 2) rb->SetMaxAngularVelocity(20);
        parts.push_back(part);
        bodies.push_back(rb);
    }
    e.Frame(Clock::kFixedDelta);
    for (size_t j = 0; j < kinds.size(); ++j) {
        const int k = kinds[j];
        bodies[j]->SetVelocity({8.0f - k, 8, 8});
        bodies[j]->SetAngularVelocity(k == 1   ? Vector3::zero()
                                      : k == 2 ? Vector3{0, 15, 5}
                                               : Vector3{3, -4, 5});
    }
    for (int i = 0; i < 40; ++i) {
        tower->transform().Rotate({0, 3, 0});
        if (i == 10)
            for (size_t j = 0; j < kinds.size(); ++j)
                if (kinds[j] == 3) bodies[j]->MovePosition({2, 3, 4});
        e.Frame(Clock::kFixedDelta);
    }
    std::vector<std::pair<Vector3, Quaternion>> poses;
    for (SceneObject* p : parts)
        poses.emplace_back(p->transform().localPosition(), p->transform().localRotation());
    return poses;
}

// The world steps flying parts several at a time; a part's flight must not depend on that: each
// part among ten ends exactly, to the last bit, where the same part flying alone ends.
TEST(PhysicsFlyerTest, APartFliesTheSameAloneOrAmongOthers) {
    const std::vector<int> kinds = {0, 1, 2, 3, 0, 0, 2, 1, 3, 0};
    const auto together = FlyParts(kinds);
    ASSERT_EQ(together.size(), kinds.size());
    for (size_t j = 0; j < kinds.size(); ++j) {
        SCOPED_TRACE("part " + std::to_string(j) + " of kind " + std::to_string(kinds[j]));
        const auto alone = FlyParts({kinds[j]});
        const auto& [p, q] = together[j];
        EXPECT_EQ(p.x, alone[0].first.x);
        EXPECT_EQ(p.y, alone[0].first.y);
        EXPECT_EQ(p.z, alone[0].first.z);
        EXPECT_EQ(q.x, alone[0].second.x);
        EXPECT_EQ(q.y, alone[0].second.y);
        EXPECT_EQ(q.z, alone[0].second.z);
        EXPECT_EQ(q.w, alone[0].second.w);
    }
    // They did fly: far from where they started, the spinning ones turned, the still one not.
    EXPECT_GT((together[0].first - Vector3(1, 0, 0)).magnitude(), 3.0f);
    EXPECT_LT(Quaternion::Dot(together[0].second, Quaternion::Euler(0, 20, 30)), 0.9f);
    EXPECT_GT(std::fabs(Quaternion::Dot(together[1].second, Quaternion::Euler(10, 20, 30))), 0.9999f);
}

}  // namespace
