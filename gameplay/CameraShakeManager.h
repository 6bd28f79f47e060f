#pragma once
// A small shake of the camera that a smash or a crash kicks off: the camera object moves a little
// about its place on its rig and settles back within a fraction of a second. It moves only the
// camera's own offset, never the rig the round steers, and draws no random numbers, so the round
// plays out the same with or without it. Instance() is the most recently created one.

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/math/Vector3.h"

namespace spindle {

class CameraShakeManager : public engine::ComponentT<CameraShakeManager> {
public:
    static CameraShakeManager* Instance() { return _instance.get(); }

    // Shakes by up to `amplitude` units, dying away over `seconds`; a stronger shake under way is
    // not cut short by a weaker one.
    void Shake(float amplitude, float seconds);
    // The camera's offset from its place this frame.
    const engine::Vector3& offset() const { return offset_; }

    void OnCreate() override { _instance.SetNewest(this); }
    void Start() override;
    void Update() override;

private:
    engine::Vector3 rest_;
    engine::Vector3 offset_;
    float amplitude_ = 0, length_ = 0, left_ = 0, phase_ = 0;

    static inline engine::InstanceSlot<CameraShakeManager> _instance;
};

}  // namespace spindle
