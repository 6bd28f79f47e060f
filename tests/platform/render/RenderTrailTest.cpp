/*
 * Checks that a trail gathers points as its object moves from frame to frame and loses them by
 * age, by switching off and by copying. The tests move the object first and then run a frame,
 * because points are recorded in the frame and not in the move.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/TrailRenderer.h"

using namespace engine;

namespace {

TEST(RenderTrailTest, RecordsTheObjectsPathAndForgetsPointsOlderThanItsTime) {
    Engine engine;
    SceneObject* ball = SceneObject::Create("ball");
    auto* trail = ball->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.05f;
    // Steps of 0.1 exceed the minimum distance of 0.05, so each of the ten frames adds a point.
    for (int i = 0; i < 10; ++i) {
        ball->transform().SetPosition({0, -0.1f * static_cast<float>(i), 0});
        engine.Frame();
    }
    ASSERT_EQ(trail->positionCount(), 10);
    EXPECT_EQ(trail->GetPosition(0), (Vector3{0, 0, 0}));
    EXPECT_TRUE(Vector3::Approximately(trail->GetPosition(9), {0, -0.9f, 0}));

    // Standing still adds nothing new; after the trail's time everything has aged out but the last.
    engine.RunFor(0.3);
    EXPECT_EQ(trail->positionCount(), 10);
    // Now 0.8 s have passed since the last move, more than the trail's 0.5 s.
    engine.RunFor(0.5);
    EXPECT_EQ(trail->positionCount(), 1);
}

TEST(RenderTrailTest, NotEmittingAddsNothingAndSwitchingOffForgetsThePath) {
    Engine engine;
    SceneObject* trailObj = SceneObject::Create("Trail");
    auto* trail = trailObj->AddComponent<TrailRenderer>();
    engine.Frame();
    trail->emitting = false;
    trailObj->transform().SetPosition({1, 0, 0});
    engine.Frame();
    EXPECT_EQ(trail->positionCount(), 1);
    trail->emitting = true;
    // The object moved while not emitting; its new place is recorded only now.
    engine.Frame();
    EXPECT_EQ(trail->positionCount(), 2);
    trailObj->SetActive(false);
    EXPECT_EQ(trail->positionCount(), 0);
    trailObj->SetActive(true);
    trailObj->transform().SetPosition({5, 0, 0});
    engine.Frame();
    EXPECT_EQ(trail->positionCount(), 1) << "no streak back to where it was switched off";

    SceneObject* copy = Instantiate(trailObj);
    EXPECT_EQ(copy->GetComponent<TrailRenderer>()->positionCount(), 0);
}

}  // namespace
