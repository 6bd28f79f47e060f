#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/tween/Tweens.h"

using namespace engine;

namespace {

// 10 ms frames, so that the times below fall on frames.
struct TweenTest : ::testing::Test {
    Engine engine{EngineConfig{0.01, 1}};
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* button = SceneObject::Create("button", parent);
    double now() const { return engine.clock().time; }
};

TEST_F(TweenTest, EachPropertyIsHalfWayAtHalfTime) {
    // The parent is moved and scaled, so world and local positions differ.
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    button->transform().SetLocalPosition({1, 1, 1});
    auto scale = [&] { return button->transform().localScale(); };
    auto world = [&] { return button->transform().position(); };
    auto local = [&] { return button->transform().localPosition(); };

    Tweens::Scale(button, {0.9f, 0.5f, 1.2f}, 0.5f);
    engine.RunFor(0.25);
    EXPECT_TRUE(Vector3::Approximately(scale(), {0.95f, 0.75f, 1.1f}, 1e-4f)) << scale().ToString();
    engine.RunFor(0.25);

    Vector3 worldFrom = world();  // (12, 2, 2)
    Tweens::Move(button, {20, 4, 0}, 1.0f);
    engine.RunFor(0.5);
    EXPECT_TRUE(Vector3::Approximately(world(), (worldFrom + Vector3{20, 4, 0}) * 0.5f, 1e-4f))
        << world().ToString();
    engine.RunFor(0.5);

    Tweens::MoveLocal(button, {0, 0, 3}, 0.2f);
    Vector3 localFrom = local();
    engine.RunFor(0.1);
    EXPECT_TRUE(Vector3::Approximately(local(), (localFrom + Vector3{0, 0, 3}) * 0.5f, 1e-4f))
        << local().ToString();
}

TEST_F(TweenTest, CompletesInTheFirstFrameAtOrAfterTheDurationWithTheExactTarget) {
    const Vector3 target{0.93f, 0.93f, 0.93f};
    int calls = 0;
    double doneAt = -1;
    Tweens::Scale(button, target, 0.255f, [&] {
        ++calls;
        doneAt = now();
        EXPECT_EQ(button->transform().localScale(), target);  // set before the call back
    });
    engine.RunFor(0.25);
    EXPECT_EQ(calls, 0);
    EXPECT_NE(button->transform().localScale(), target);
    engine.Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(doneAt, 0.26, 1e-9);
    EXPECT_EQ(button->transform().localScale(), target);
    engine.RunFor(0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(Tweens::IsTweening(button));
}

TEST_F(TweenTest, FollowsScaledGameTimeAndLongDurationsAndAskedEasing) {
    Time::SetTimeScale(0.5f);
    bool done = false;
    Tweens::MoveLocal(button, {1, 0, 0}, 0.5f, [&] { done = true; });
    engine.RunFrames(99);
    EXPECT_FALSE(done);
    engine.Frame();  // one second of real time is half a second of game time
    EXPECT_TRUE(done);
    Time::SetTimeScale(1);

    // Longer than the tween library's 16-bit milliseconds.
    engine.SetFrameDelta(0.25);
    button->transform().SetLocalPosition({0, 0, 0});
    done = false;
    Tweens::MoveLocal(button, {100, 0, 0}, 100.f, [&] { done = true; });
    engine.RunFor(50);
    EXPECT_NEAR(button->transform().localPosition().x, 50, 0.01);
    engine.RunFor(49.75);
    EXPECT_FALSE(done);
    engine.Frame();
    EXPECT_TRUE(done);
    EXPECT_EQ(button->transform().localPosition().x, 100);

    // An easing other than the default: quadratic in is a quarter of the way at half time.
    button->transform().SetLocalScale({1, 1, 1});
    Tweens::Scale(button, {2, 2, 2}, 1.f, {}, Ease::QuadraticIn);
    engine.RunFor(0.5);
    EXPECT_NEAR(button->transform().localScale().x, 1.25, 1e-3);
}

// The press bounce of page buttons: down, up, then the action.
void PressBounce(SceneObject* button, std::function<void()> action) {
    Tweens::Scale(button, {0.93f, 0.93f, 0.93f}, 0.25f,
                  [button, action] { Tweens::Scale(button, Vector3::one(), 0.25f, action); });
}

TEST_F(TweenTest, BounceChainRunsTheActionAfterBothTweensOncePerPress) {
    std::vector<double> actions;
    PressBounce(button, [&] {
        actions.push_back(now());
        EXPECT_EQ(button->transform().localScale(), Vector3::one());
    });
    engine.RunFor(0.25);
    EXPECT_EQ(button->transform().localScale(), Vector3(0.93f, 0.93f, 0.93f));
    EXPECT_TRUE(actions.empty());
    // A second press during the first bounce starts a second bounce beside it.
    PressBounce(button, [&] { actions.push_back(now()); });
    engine.RunFor(0.25);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_NEAR(actions[0], 0.5, 1e-9);
    engine.RunFor(0.25);
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_NEAR(actions[1], 0.75, 1e-9);
    EXPECT_EQ(button->transform().localScale(), Vector3::one());
}

TEST_F(TweenTest, DestroyedOrCancelledTargetEndsSilently) {
    int calls = 0;
    SceneObject* star = SceneObject::Create("star", parent);
    Tweens::Move(star, {0, 5, 0}, 1.f, [&] { ++calls; });
    Tweens::Scale(button, {2, 2, 2}, 1.f, [&] { ++calls; });
    PressBounce(button, [&] { ++calls; });
    engine.RunFor(0.3);  // the bounce is on its way up
    Destroy(star, 0.2);
    Vector3 held = button->transform().localScale();
    EXPECT_EQ(Tweens::Cancel(button), 2u);
    engine.RunFor(0.3);
    EXPECT_EQ(button->transform().localScale(), held);

    // A child destroyed with its parent.
    Tweens::Scale(button, {3, 3, 3}, 0.5f, [&] { ++calls; });
    Destroy(parent);
    engine.RunFor(2);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(engine.System<TweenSystem>().count(), 0u);
    EXPECT_EQ(Tweens::Scale(nullptr, {1, 1, 1}, 1.f, [&] { ++calls; }), 0u);
}

}  // namespace
