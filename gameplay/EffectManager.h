#pragma once
// A timed effect: changes one property of one scene object over a fixed time along an ease-out
// curve. Effects are plain objects held by std::shared_ptr and played by an effect runner
// (BallEffectManager) on the object they animate; the runner starts them, calls Update once per
// frame and drops them when their time is up. Subclasses override Update (and onStart).
//
// All timing is the engine's game time, read when used.

#include <string>

#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

namespace spindle {

class EffectManager {
public:
    // A duration of -1 means none: the effect never ends by itself and its curve stays 0.
    explicit EffectManager(float tim);
    // isNext: the next effect in the runner's queue may run beside this one.
    EffectManager(float tim, bool isNext);
    virtual ~EffectManager() = default;

    std::string name = "fx";

    bool isStarted() const { return isStart; }
    // Marks the effect started now and calls onStart (the runner does the same itself).
    void Start();
    // Game time since the start; 0 before it.
    float GetLifeTime() const;
    // The time is up. An effect without a duration (-1) never ends.
    bool IsEnd() const;
    bool IsNext() const { return isnNext; }
    // The progress curve: sin(clamp(life / duration, 0, 1) * pi / 2), rising from 0 to 1 and
    // slowing towards the end; 0 without a duration, 1 for a duration of 0.
    float GetEffect() const;

    void SetTargetObj(engine::SceneObject* go);
    // The target, or (with a child name set) the target's first direct child of that name, found
    // once and kept; none when no child has the name.
    engine::SceneObject* GetTargetObj();
    void SetobjTar(std::string childName) { objTar = std::move(childName); }
    const std::string& GetobjTar() const { return objTar; }

    // Applies the effect for the current time; the runner calls it once per frame.
    virtual void Update() {}
    // Called once when the effect starts.
    virtual void onStart() {}

private:
    friend class BallEffectManager;
    void MarkStarted();

    bool isStart = false;
    bool isnNext = false;
    float timeOn = 0;
    float timeEff = 0;
    std::string objTar;
    engine::Ref<engine::SceneObject> tar;
    engine::Ref<engine::SceneObject> tarSub;
};

// Replaces one Euler angle (0 = x, 1 = y, 2 = z; degrees) of the object's local rotation, the other
// two kept as they read back (0 to 360). Shared by the single-axis rotation effects.
void SetLocalEulerAxis(engine::SceneObject& object, int axis, float degrees);

}  // namespace spindle
