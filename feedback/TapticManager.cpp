/*
 * Sends each request to one backend call behind the shared gate in Active. The named kinds go to
 * AndroidSettingManager::Haptic with their TypeHapicManager value, the default vibration goes to
 * engine::Haptics, and the plain one to AndroidSettingManager::Vibrate. isOn is read again on each
 * request, so a change to it counts from the next one.
 */
#include "feedback/TapticManager.h"

#include "feedback/AndroidSettingManager.h"
#include "platform/core/Application.h"
#include "platform/device/Haptics.h"
#include "platform/device/SystemInfo.h"

namespace spindle {

bool TapticManager::Active() {
    return isOn && !engine::Application::isEditor();
}

void TapticManager::TapicSelection() {
    if (Active()) AndroidSettingManager::Haptic(TypeHapicManager::Selection);
}

void TapticManager::TapicSuccess() {
    if (Active()) AndroidSettingManager::Haptic(TypeHapicManager::Success);
}

void TapticManager::TapicWarning() {
    if (Active()) AndroidSettingManager::Haptic(TypeHapicManager::Warning);
}

void TapticManager::TapicFailure() {
    if (Active()) AndroidSettingManager::Haptic(TypeHapicManager::Failure);
}

void TapticManager::TapicLight() {
    if (Active()) AndroidSettingManager::Haptic(TypeHapicManager::LightImpact);
}

void TapticManager::TapicMedium() {
    if (Active()) AndroidSettingManager::Haptic(TypeHapicManager::MediumImpact);
}

void TapticManager::TapicHeavy() {
    if (Active()) AndroidSettingManager::Haptic(TypeHapicManager::HeavyImpact);
}

void TapticManager::TapicDefault() {
    if (Active()) engine::Haptics::VibrateDefault();
}

void TapticManager::TapicVibration() {
    if (Active()) AndroidSettingManager::Vibrate();
}

// The whole model string must match Apple's hardware identifier: "iPhone8,1" is the 6s and
// "iPhone8,2" the 6s Plus, while "iPhone8,4" gives false.
bool TapticManager::iPhone6s() {
    const std::string model = engine::SystemInfo::deviceModel();
    return model == "iPhone8,1" || model == "iPhone8,2";
}

}  // namespace spindle
