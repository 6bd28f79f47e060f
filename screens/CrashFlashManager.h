#pragma once
// The moment of a crash: as the ball shatters, the world's picture holds still for a blink (a
// hit-stop of the drawing only: the game's time runs on underneath) and a white flash fades off
// the screen.

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"

namespace spindle {

class CrashFlashManager : public engine::ComponentT<CrashFlashManager> {
public:
    engine::Ref<engine::Image> flash;  // over the whole screen
    float holdSeconds = 0.09f;         // real seconds the picture holds
    float flashSeconds = 0.3f;
    float flashAlpha = 0.8f;

    void Update() override;

private:
    bool wasDead_ = false;
    float age_ = -1;
};

}  // namespace spindle
