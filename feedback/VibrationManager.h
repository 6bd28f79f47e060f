#pragma once
// The round's haptic entry point: a light request per smash and per bounce, a medium one at level
// complete, a heavy one at a crash. Each strength passes at most once per `abc` seconds of game
// time. A request that passes produces no vibration of its own on any target (the short pulses of
// bounces and smashes go through the haptics package, engine::Haptics); the rate limit's
// bookkeeping is what it does.

#include <vector>

namespace spindle {

class VibrationManager {
public:
    VibrationManager() = delete;

    // Minimum game time between two passes of one strength; equality passes.
    static inline double abc = 0.05;
    // Entry i: the game time at which strength i last passed (0 light, 1 medium, 2 heavy).
    static inline std::vector<double> cntTime = std::vector<double>(9, 0.0);

    static void VibrateLight();
    static void VibrateMedium();
    static void VibrateHeavy();
    // Accepted and ignored: the requests above make no vibration that could be muted.
    static void VibrateMute(bool mute);

private:
    // The per-strength rate limit: true (and the time kept) when strength i may pass now.
    static bool CalInt(int i);
};

}  // namespace spindle
