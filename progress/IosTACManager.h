#pragma once
// The trusted clock for a platform without an up-time reading: UpdateSystem() is always 0, so every
// start after a recorded stop reads as a restart and trusts the device clock. Not made by the game.

#include <cstdint>

#include "progress/AndroidTACManager.h"

namespace spindle {

class IosTACManager : public AndroidTACManager {
public:
    IosTACManager();

    int64_t UpdateSystem() override;
};

}  // namespace spindle
