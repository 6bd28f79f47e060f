#pragma once
// The haptic kinds the game can ask the Android vibrator for (see AndroidSettingManager::Haptic).

namespace spindle {

enum class TypeHapicManager {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
};

}  // namespace spindle
