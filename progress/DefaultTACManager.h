#pragma once
// The trusted clock for a platform that offers only the system's 32-bit millisecond tick count as its
// up-time. The count wraps to negative values after about 24.9 days of up-time; a start after such a
// wrap reads as a restart and trusts the device clock. Not made by the game; kept as a ready choice.

#include <cstdint>

#include "progress/AndroidTACManager.h"

namespace spindle {

class DefaultTACManager : public AndroidTACManager {
public:
    DefaultTACManager();

    // The 32-bit tick count / 1000.
    int64_t UpdateSystem() override;

    // The device's up-time in milliseconds as a 32-bit count (wrapping), divided by 1000.
    static int64_t TickCountSeconds();
};

}  // namespace spindle
