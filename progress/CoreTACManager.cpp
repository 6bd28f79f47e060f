/*
 * Fallback for a clock without up-time support: the time comes straight from the device clock, the
 * session calls do nothing and the figures are constants.
 */
#include "progress/CoreTACManager.h"

#include "platform/device/Device.h"

namespace spindle {

engine::LocalDateTime CoreTACManager::Live() {
    return engine::Device::Current().clock().LocalNow();
}

void CoreTACManager::RunableSession() {}

void CoreTACManager::StopableSession() {}

int64_t CoreTACManager::ChangeTime() {
    return 0;
}

std::string CoreTACManager::DebugingStingGet() {
    return "no str";
}

int64_t CoreTACManager::UpdateSystem() {
    return 0;
}

}  // namespace spindle
