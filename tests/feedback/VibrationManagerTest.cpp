#include "feedback/VibrationManager.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"

using spindle::VibrationManager;

namespace {

// Frames of exactly the lengths the checks need; the kept times read back through cntTime.
TEST(FeedbackVibrationManager, EachStrengthPassesOncePerFiftyMillisecondsOfGameTime) {
    engine::Engine engine;
    engine.Frame(0.5);
    const double t0 = engine.clock().time;

    VibrationManager::VibrateLight();
    EXPECT_DOUBLE_EQ(VibrationManager::cntTime[0], t0);
    engine.Frame(0.03);
    VibrationManager::VibrateLight();  // 0.03 s later: refused, nothing kept
    EXPECT_DOUBLE_EQ(VibrationManager::cntTime[0], t0);
    engine.Frame(0.02);
    VibrationManager::VibrateLight();  // exactly 0.05 s after the last pass: passes
    const double t1 = engine.clock().time;
    EXPECT_DOUBLE_EQ(VibrationManager::cntTime[0], t1);
    EXPECT_NEAR(t1 - t0, 0.05, 1e-12);

    // Separate slots: light (refused now) and heavy and medium at the same instant.
    engine.Frame(0.01);
    const double t2 = engine.clock().time;
    VibrationManager::VibrateLight();
    VibrationManager::VibrateHeavy();
    VibrationManager::VibrateMedium();
    EXPECT_DOUBLE_EQ(VibrationManager::cntTime[0], t1);
    EXPECT_DOUBLE_EQ(VibrationManager::cntTime[2], t2);
    EXPECT_DOUBLE_EQ(VibrationManager::cntTime[1], t2);
    VibrationManager::VibrateHeavy();
    EXPECT_DOUBLE_EQ(VibrationManager::cntTime[2], t2);
    VibrationManager::VibrateMute(true);  // accepted and ignored
    engine.Frame(0.05);
    VibrationManager::VibrateLight();
    EXPECT_DOUBLE_EQ(VibrationManager::cntTime[0], engine.clock().time);
}

// The first frames of a run fall inside the limit of the times at start (0): nothing passes before
// 0.05 s. A later engine in the same process starts from its own clock, not the earlier one's times.
TEST(FeedbackVibrationManager, TheLimitRunsOnTheCurrentEnginesClock) {
    {
        engine::Engine earlier;
        earlier.Frame(0.3);
        earlier.Frame(0.3);
        VibrationManager::VibrateLight();
        ASSERT_DOUBLE_EQ(VibrationManager::cntTime[0], earlier.clock().time);
    }
    engine::Engine later;
    later.Frame(0.04);
    VibrationManager::VibrateLight();
    EXPECT_DOUBLE_EQ(VibrationManager::cntTime[0], 0.0);
    later.Frame(0.01);
    VibrationManager::VibrateLight();
    EXPECT_DOUBLE_EQ(VibrationManager::cntTime[0], later.clock().time);
}

}  // namespace
