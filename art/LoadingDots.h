#pragma once
// The loading screen's indicator: its child dots swell and brighten one after another, a soft wave
// that runs left to right while the game loads.

#include "platform/core/Component.h"

namespace spindle {

class LoadingDots : public engine::ComponentT<LoadingDots> {
public:
    float speed = 5;       // radians of the wave per second
    float spacing = 0.8f;  // phase between neighbouring dots

    void Update() override;
};

}  // namespace spindle
