#pragma once
// Fits the camera to tall screens: on a screen whose short side is 0.55 of its long side or less,
// the field of view widens to 69 degrees so the tower still fits. Also answers a few questions about
// the screen (the banner placement asks whether it is one of the notched phones).

#include "platform/core/Component.h"

namespace spindle {

class UpdateOnCamera : public engine::ComponentT<UpdateOnCamera> {
public:
    static constexpr float kTallScreenFieldOfView = 69;

    // Screen size in pixels: the short side, the long side, and short / long.
    static int screenWid();
    static int screenHei();
    static float screenScale();
    static bool IsIPhoneX();      // 1125 x 2436
    static bool IsIPhoneXR();     // 828 x 1792
    static bool IsIPhoneXSMax();  // 1242 x 2688
    static bool IsIPhoneXSeries();

    void OnCreate() override;
};

}  // namespace spindle
