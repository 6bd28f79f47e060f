#pragma once
// The loading overlay's two looks. Behind an advert's gate (the shop, Play) it is a light veil with
// a small spinner; during a crash, when the ball lies shattered under it, it is drama instead: the
// screen's edges darken over half a second, the shatter left in view in the middle, and no
// spinner says "loading". Either way it takes the presses while it is up.

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"

namespace spindle {

class LoadingLookManager : public engine::ComponentT<LoadingLookManager> {
public:
    engine::Ref<engine::SceneObject> veil;     // the gate's veil (it takes the presses)
    engine::Ref<engine::SceneObject> spinner;  // the gate's spinner and its disc
    engine::Ref<engine::Image> darkening;      // the crash's (it takes the presses then)
    float darkAlpha = 0.7f;
    float darkSeconds = 0.5f;

    bool crashLook() const { return crash_; }

    void OnEnable() override;
    void Update() override;

private:
    void Apply(bool crash);

    bool crash_ = false;
    float age_ = 0;
};

}  // namespace spindle
