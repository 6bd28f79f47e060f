/*
 * Feeds AndroidTACManager an up-time in seconds taken from the low 32 bits of the device's
 * millisecond count.
 */
#include "progress/DefaultTACManager.h"

#include "platform/device/Device.h"

namespace spindle {

// Passed in because a virtual call in the base constructor would not reach this class's
// UpdateSystem.
DefaultTACManager::DefaultTACManager() : AndroidTACManager(TickCountSeconds()) {}

int64_t DefaultTACManager::UpdateSystem() {
    return TickCountSeconds();
}

int64_t DefaultTACManager::TickCountSeconds() {
    const auto millis = static_cast<uint64_t>(engine::Device::Current().clock().UptimeMillis());
    // At 2,147,483,648 ms the seconds jump from 2147483 to -2147483.
    const auto tick = static_cast<int32_t>(static_cast<uint32_t>(millis));  // two's complement wrap
    return tick / 1000;
}

}  // namespace spindle
