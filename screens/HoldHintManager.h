#pragma once
// The first launch's lesson, part of the in-game display: once play starts, a hand pressing the
// screen and "Hold to smash!"; after the first crash of that launch, once, a tip to let go before
// the dark parts. It takes no presses: the first press that reaches the round dismisses it. The
// stored int "hold_hint" (1: the hold was shown, 2: the tip too) keeps later launches free of it.

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace spindle {

class HoldHintManager : public engine::ComponentT<HoldHintManager> {
public:
    static constexpr const char* kKey = "hold_hint";
    static constexpr const char* kHold = "Hold to smash!";
    static constexpr const char* kLetGo = "Let go before\nthe dark parts!";

    engine::Ref<engine::SceneObject> hint;  // the hint's own object (shown while it is up)
    engine::Ref<engine::Image> hand;        // the pressing hand, with the hold text
    engine::Ref<engine::Image> warning;     // the warning sign, with the tip
    engine::Ref<engine::Text> caption;

    void Start() override;
    void Update() override;

private:
    void Show(bool tip);
    void Hide();

    bool firstLaunch_ = false;  // the store had no hint mark when this launch began
    bool crashed_ = false;      // the ball died in this launch since the hold hint showed
    bool wasDead_ = false;
    bool tipShown_ = false;
    float age_ = 0;  // seconds the hint has been up
};

}  // namespace spindle
