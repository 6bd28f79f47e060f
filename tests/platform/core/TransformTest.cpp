/*
 * Checks rotations and parent-child poses against values worked out by hand. The Euler test needs
 * only the math types; the others build an Engine before they create scene objects. World values
 * are read back after each change to a parent, so a stale cached pose would show.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/math/Mathf.h"

using namespace engine;

namespace {

// A NaN distance compares false, so a broken pose fails rather than slipping through.
bool Near(const Vector3& a, const Vector3& b, float tol = 1e-4f) { return (a - b).magnitude() < tol; }

TEST(TransformTest, EulerAppliesZThenXThenYAndReadsBackInRange) {
    // Z first: (1,0,0) turned 90° about z is (0,1,0); then 90° about x takes it to (0,0,1).
    Quaternion q = Quaternion::Euler(90, 0, 90);
    EXPECT_TRUE(Near(q * Vector3::right(), Vector3::forward()));
    Quaternion y = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(Near(y * Vector3::forward(), Vector3::right()));

    struct Case {
        Vector3 in, out;
    } cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, 0, 0}, {350, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{0, 370, 0}, {0, 10, 0}},
        {{45, 180, 270}, {45, 180, 270}},
    };
    // Angles read back from 0 up to 360, so -10 returns as 350 and 370 as 10. The wider tolerance
    // is in degrees.
    for (auto& c : cases) {
        Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        EXPECT_TRUE(Near(e, c.out, 1e-2f)) << e.ToString() << " for " << c.in.ToString();
    }
}

TEST(TransformTest, WorldPoseFollowsParentsAndReparentingCanKeepIt) {
    Engine engine;
    SceneObject* a = SceneObject::Create("a");
    SceneObject* b = SceneObject::Create("b", a);
    a->transform().SetLocalPosition({1, 0, 0});
    a->transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    a->transform().SetLocalScale({2, 2, 2});
    b->transform().SetLocalPosition({0, 0, 1});
    // Scale, then turn, then move: (0,0,1) doubles to (0,0,2), turns to (2,0,0), and a's own
    // (1,0,0) makes it (3,0,0).
    EXPECT_TRUE(Near(b->transform().position(), {3, 0, 0}));
    EXPECT_TRUE(Near(b->transform().lossyScale(), {2, 2, 2}));
    EXPECT_TRUE(Near(b->transform().InverseTransformPoint(b->transform().position()), {0, 0, 0}));
    EXPECT_TRUE(Near(a->transform().worldToLocalMatrix().MultiplyPoint({3, 0, 0}), {0, 0, 1}));

    // Moving the parent moves the child's cached world pose.
    a->transform().SetLocalPosition({0, 5, 0});
    EXPECT_TRUE(Near(b->transform().position(), {2, 5, 0}));

    SceneObject* c = SceneObject::Create("c");
    c->transform().SetPosition({0, 1, 0});
    // With true the world pose is kept, so the local position is recomputed under c: (2,5,0) less
    // (0,1,0) is (2,4,0). The later move with false keeps that local value instead.
    b->SetParent(c, true);
    EXPECT_TRUE(Near(b->transform().position(), {2, 5, 0}));
    EXPECT_TRUE(Near(b->transform().lossyScale(), {2, 2, 2}));
    b->SetParent(a, false);
    EXPECT_TRUE(Near(b->transform().localPosition(), {2, 4, 0}));

    b->transform().hasChanged = false;
    a->transform().SetLocalPosition({0, 0, 0});
    // b's own local values did not change; moving its parent alone must raise the flag.
    EXPECT_TRUE(b->transform().hasChanged);
}

TEST(TransformTest, RotateAroundTurnsAboutAWorldAxisThroughAPoint) {
    Engine engine;
    SceneObject* o = SceneObject::Create("o");
    o->transform().SetPosition({1, 0, 0});
    o->transform().RotateAround({0, 0, 0}, Vector3::up(), 90);
    EXPECT_TRUE(Near(o->transform().position(), {0, 0, -1}));
    EXPECT_TRUE(Near(o->transform().eulerAngles(), {0, 90, 0}, 1e-2f));
}

}  // namespace
