#pragma once
// The haptics package: one Android vibration of a given number of milliseconds at the device's
// default strength, through the vibrator service of the Java bridge. Elsewhere than on Android it
// does nothing. A request of 0 ms reaches the vibrator (and its record) but is not felt. The package
// keeps the game going when the bridge fails: a failure is logged, not thrown.

#include <cstdint>

namespace engine {

class Haptics {
public:
    // The engine's default handheld vibration, for callers that ask for no particular length.
    static constexpr int64_t kDefaultMilliseconds = 400;

    static void Vibrate(int64_t milliseconds);
    static void VibrateDefault() { Vibrate(kDefaultMilliseconds); }
};

}  // namespace engine
