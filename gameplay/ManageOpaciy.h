#pragma once
// Fades the target's interface image: its colour's alpha goes from one value to another, red, green
// and blue kept. A target without an image is left alone.

#include "gameplay/EffectManager.h"

namespace spindle {

class ManageOpaciy : public EffectManager {
public:
    ManageOpaciy(float a, float b, float fxTime, bool _next);

    // The alpha of the target's image colour := f.
    void SetOpacity(float f);

    void Update() override;
    void onStart() override;

private:
    float alp;
    float alp1;
};

}  // namespace spindle
