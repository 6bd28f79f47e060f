#pragma once
// The engine's clocks: game time (scaled by the time scale), real time, frame delta and count, and
// the fixed physics step of 0.02 s. The static Time facade reads the running engine's clock.

#include <cstdint>

namespace engine {

struct Clock {
    static constexpr double kFixedDelta = 0.02;
    // Longest game-time step one frame may take, so a stall does not replay seconds of physics.
    static constexpr double kMaxDelta = 1.0 / 3.0;

    double time = 0;           // game time at the start of the current frame
    double deltaTime = 0;      // game time since the previous frame
    double fixedTime = 0;      // game time of the last fixed step
    double realTime = 0;       // real time since start (virtual in headless runs)
    double realDelta = 0;
    double timeScale = 1;
    int64_t frameCount = 0;
    bool inFixedStep = false;  // inside the fixed step, time reads as the fixed step's time

    double Now() const { return inFixedStep ? fixedTime : time; }
};

class Time {
public:
    static float time();
    static double timeAsDouble();
    static float deltaTime();
    static float fixedDeltaTime() { return static_cast<float>(Clock::kFixedDelta); }
    static float fixedTime();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float s);
    static int64_t frameCount();
};

}  // namespace engine
