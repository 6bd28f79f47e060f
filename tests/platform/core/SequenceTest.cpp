/*
 * Runs coroutines, delayed calls and random draws against an Engine and compares the results with
 * its clock. A started sequence runs at once up to its first wait, and after that it moves on only
 * while the test steps frames. Sequences report through pointers to the test's locals, so those
 * must outlive the frames that run them. The random tests build an Engine of their own with a
 * fixed seed, which makes their draws repeatable.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/core/Engine.h"

using namespace engine;

namespace {

class Runner : public ComponentT<Runner> {};

// Waits in game time but notes the real time, so a time scale shows as a longer wait: 1.5 s at
// scale 0.5 ends near 3.0.
Coroutine WaitGame(double seconds, double* doneAt) {
    co_await WaitForSeconds{static_cast<float>(seconds)};
    *doneAt = Engine::Current().clock().realTime;
}

Coroutine WaitReal(double seconds, double* doneAt) {
    co_await WaitForSecondsRealtime{static_cast<float>(seconds)};
    *doneAt = Engine::Current().clock().realTime;
}

Coroutine Inner(std::vector<int>* trace) {
    trace->push_back(2);
    co_await NextFrame{};
    trace->push_back(3);
}

Coroutine Outer(std::vector<int>* trace) {
    trace->push_back(1);
    co_await Inner(trace);
    trace->push_back(4);
    co_await NextFrame{};
    trace->push_back(5);
}

struct SequenceTest : ::testing::Test {
    // Must stay declared before runner: members are initialised in order, and runner's initialiser
    // already creates an object.
    Engine engine;
    Runner* runner = SceneObject::Create("runner")->AddComponent<Runner>();
};

TEST_F(SequenceTest, GameTimeWaitStretchesWithTimeScaleButRealTimeWaitDoesNot) {
    Time::SetTimeScale(0.5f);
    double gameDone = -1, realDone = -1;
    runner->StartCoroutine(WaitGame(1.5, &gameDone));
    runner->StartCoroutine(WaitReal(1.5, &realDone));
    // The limit of 400 frames turns a wait that never ends into a failed assert instead of a hang.
    for (int i = 0; i < 400 && gameDone < 0; ++i) engine.Frame();
    ASSERT_GE(gameDone, 0);
    ASSERT_GE(realDone, 0);
    // A wait can only end on a frame, so the result may be off by up to one frame's length.
    EXPECT_NEAR(gameDone, 3.0, engine.config().frameDelta + 1e-9);
    EXPECT_NEAR(realDone, 1.5, engine.config().frameDelta + 1e-9);
}

TEST_F(SequenceTest, NestedSequenceRunsToItsEndThenOuterContinues) {
    std::vector<int> trace;
    runner->StartCoroutine(Outer(&trace));
    EXPECT_EQ(trace, (std::vector<int>{1, 2}));  // runs at once up to the first wait
    engine.Frame();
    // Inner ends in this frame and Outer goes on within it, so 3 and 4 arrive together; returning
    // from a nested sequence costs no extra frame.
    EXPECT_EQ(trace, (std::vector<int>{1, 2, 3, 4}));
    engine.Frame();
    EXPECT_EQ(trace, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(engine.scheduler().size(), 0u);
}

TEST_F(SequenceTest, DeactivatingOwnerStopsSequencesAndCalls) {
    double done = -1;
    int calls = 0;
    runner->StartCoroutine(WaitGame(0.1, &done));
    runner->InvokeRepeating([&] { ++calls; }, 0.0f, 0.05f);
    engine.Frame();
    // Taken after a frame because the zero-delay call may already have run; only calls after the
    // switch-off would be wrong.
    int before = calls;
    runner->sceneObject()->SetActive(false);
    // Switched on again so that stopped can be told from merely paused: neither the wait nor the
    // repeating call may come back.
    runner->sceneObject()->SetActive(true);
    engine.RunFor(1.0);
    EXPECT_LT(done, 0);
    EXPECT_EQ(calls, before);
}

TEST_F(SequenceTest, DestroyedOwnerStopsSequence) {
    double done = -1;
    runner->StartCoroutine(WaitGame(0.1, &done));
    Destroy(runner->sceneObject());
    engine.RunFor(0.5);
    EXPECT_LT(done, 0);
    EXPECT_EQ(engine.scheduler().size(), 0u);
}

TEST_F(SequenceTest, InvokeRunsOnceAfterDelayAndRepeatingRunsOnRate) {
    std::vector<double> once, repeat;
    runner->Invoke([&] { once.push_back(engine.clock().time); }, 0.5f);
    auto id = runner->InvokeRepeating([&] { repeat.push_back(engine.clock().time); }, 1.0f, 0.5f);
    // 2.6 s ends between the fourth repeat at 2.5 and the fifth at 3.0, so frame rounding cannot
    // change the count.
    engine.RunFor(2.6);
    ASSERT_EQ(once.size(), 1u);
    EXPECT_GE(once[0], 0.5 - 1e-9);
    ASSERT_EQ(repeat.size(), 4u);  // 1.0, 1.5, 2.0, 2.5
    EXPECT_NEAR(repeat[3], 2.5, engine.config().frameDelta);
    runner->CancelInvoke(id);
    EXPECT_FALSE(runner->IsInvoking());
    engine.RunFor(1.0);
    EXPECT_EQ(repeat.size(), 4u);
}

TEST_F(SequenceTest, WaitUntilResumesInFirstFrameThePredicateHolds) {
    bool flag = false;
    bool done = false;
    // The lambda captures nothing and takes pointers as parameters: parameters are copied into the
    // coroutine's own frame, while captures would live in the lambda object.
    auto co = [](bool* f, bool* d) -> Coroutine {
        co_await WaitUntil{[f] { return *f; }};
        *d = true;
    };
    runner->StartCoroutine(co(&flag, &done));
    engine.RunFrames(3);
    EXPECT_FALSE(done);
    flag = true;
    engine.Frame();
    EXPECT_TRUE(done);
}

TEST(RandomTest, IntegerRangeExcludesUpperBoundFloatRangeIncludesBoth) {
    Engine engine(EngineConfig{1.0 / 60, 12345});
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) seen.insert(Random::Range(0, 4));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(Random::Range(5, 5), 5);

    // Both float bounds come: the unit draw reaches exactly 0 and exactly 1 for some states.
    RandomGenerator g;
    bool sawMin = false, sawMax = false;
    for (uint32_t seed = 0; seed < 4000000 && !(sawMin && sawMax); ++seed) {
        // Each pass sets a fresh state and draws once, so the search runs over states, not along
        // one sequence, and stops when both ends were seen.
        g.SetState({seed, 0, 0, 0});
        float v = g.Range(2.0f, 3.0f);
        ASSERT_GE(v, 2.0f);
        ASSERT_LE(v, 3.0f);
        sawMin |= v == 2.0f;
        sawMax |= v == 3.0f;
    }
    EXPECT_TRUE(sawMin);
    EXPECT_TRUE(sawMax);
}

TEST(RandomTest, RestoredStateRepeatsTheSameDraws) {
    Engine engine(EngineConfig{1.0 / 60, 7});
    // One draw before saving makes the saved state one from the middle of a sequence, not a
    // freshly seeded one.
    Random::Range(0, 100);
    RandomState saved = Random::state();
    std::vector<int> first, second;
    for (int i = 0; i < 16; ++i) first.push_back(Random::Range(0, 1000));
    Random::InitState(99);  // someone re-seeds in between
    Random::Range(0.0f, 1.0f);
    Random::SetState(saved);
    for (int i = 0; i < 16; ++i) second.push_back(Random::Range(0, 1000));
    EXPECT_EQ(first, second);
    // The same seed gives the same sequence.
    Random::InitState(7);
    int a = Random::Range(0, 1 << 30);
    Random::InitState(7);
    EXPECT_EQ(Random::Range(0, 1 << 30), a);
}

}  // namespace
