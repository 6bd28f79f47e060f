#pragma once
// A service that takes part in the frame loop (physics, input, tweens, rendering). The engine
// owns its systems and calls their hooks at fixed points of each frame:
//   (1) FixedStep after every component's FixedUpdate, once per 0.02 s physics step
//   (2) Input before the components' Update
//   (5) LateStep after timed sequences resumed (tweens advance here)
//   (7) Render last
// Systems outlive every scene object, so components may unregister from them in OnDestroy.

namespace engine {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void FixedStep(double /*dt*/) {}
    virtual void Input() {}
    virtual void LateStep(double /*dt*/) {}
    virtual void Render() {}
    // Called after a scene has been unloaded and before the next one is built.
    virtual void OnSceneUnloaded() {}
};

}  // namespace engine
