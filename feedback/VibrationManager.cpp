#include "feedback/VibrationManager.h"

#include <algorithm>
#include <cstdint>

#include "feedback/EngineEpoch.h"
#include "platform/core/Clock.h"

namespace spindle {

namespace {

// Game time is summed from frame steps, so two instants exactly `abc` apart in game terms may
// read a hair closer; this keeps the "equality passes" rule.
constexpr double kTimeTolerance = 1e-9;

// The engine whose clock the kept times belong to: a new engine's clock starts again at 0.
uint64_t timesEpoch = 0;

}  // namespace

void VibrationManager::VibrateLight() {
    CalInt(0);
}

void VibrationManager::VibrateMedium() {
    CalInt(1);
}

void VibrationManager::VibrateHeavy() {
    CalInt(2);
}

void VibrationManager::VibrateMute(bool /*mute*/) {}

bool VibrationManager::CalInt(int i) {
    if (const uint64_t epoch = EngineEpoch::Current(); epoch != timesEpoch) {
        timesEpoch = epoch;
        std::fill(cntTime.begin(), cntTime.end(), 0.0);
    }
    if (i < 0 || static_cast<size_t>(i) >= cntTime.size()) return false;
    const double now = engine::Time::timeAsDouble();
    if (now - cntTime[i] + kTimeTolerance < abc) return false;
    cntTime[i] = now;
    return true;
}

}  // namespace spindle
