#pragma once
// The game's haptic-kind layer: seven named kinds (selection, success, warning, failure, light,
// medium and heavy impact) in front of the Android vibrator mapping of AndroidSettingManager, plus
// the engine's default vibration. Every call does nothing unless isOn is true and the game is not
// running inside the engine's editor; off Android the calls reach no vibrator and do nothing either
// (see AndroidSettingManager and engine::Haptics).

#include "platform/core/Component.h"

namespace spindle {

class TapticManager : public engine::ComponentT<TapticManager> {
public:
    // Switches the whole layer; nothing in the game turns it off.
    static inline bool isOn = true;

    static void TapicSelection();
    static void TapicSuccess();
    static void TapicWarning();
    static void TapicFailure();
    static void TapicLight();
    static void TapicMedium();
    static void TapicHeavy();
    // The engine's default handheld vibration.
    static void TapicDefault();
    // AndroidSettingManager::Vibrate (40 ms).
    static void TapicVibration();

private:
    static bool Active();
    // The device is an iPhone 6s or 6s Plus. Nothing in the game asks.
    static bool iPhone6s();
};

}  // namespace spindle
