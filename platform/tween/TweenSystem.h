#pragma once
// Runs the tweens of scene objects: a local scale, world position or local position carried from
// its value when the tween is made to a target over a duration of game time, on the tween
// library's curves (Tweeny; its default, linear, unless another easing is asked for), then a
// completion call. Tweens advance in the frame loop's tween step (5), by the scaled game delta.
//
// A tween's clock starts in the frame it is made: it reaches its target, exactly, in the first
// frame whose game time is at or past its start plus its duration, and then calls back (a tween
// made in a completion call starts from that moment, so chains follow one another). Durations
// may be of any length. Any number of tweens may run on one object at once; each writes its value
// in order of creation. Tweens run on inactive objects too; a tween whose object is destroyed
// ends silently: no call back.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/math/Vector3.h"

namespace engine {

class Engine;
class SceneObject;

using TweenId = uint64_t;

// The tween library's easing curves by name; Default is the library's default (linear).
enum class Ease {
    Default,
    Linear,
    QuadraticIn,
    QuadraticOut,
    QuadraticInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    QuarticIn,
    QuarticOut,
    QuarticInOut,
    QuinticIn,
    QuinticOut,
    QuinticInOut,
    SinusoidalIn,
    SinusoidalOut,
    SinusoidalInOut,
    ExponentialIn,
    ExponentialOut,
    ExponentialInOut,
    CircularIn,
    CircularOut,
    CircularInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    BackIn,
    BackOut,
    BackInOut,
};

class TweenSystem final : public EngineSystem {
public:
    enum class Property { LocalScale, Position, LocalPosition };

    // On the current engine.
    TweenSystem();
    explicit TweenSystem(Engine& engine);
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // Returns 0, and does nothing, for a missing or destroyed target. A duration of 0 or less
    // completes in the current frame's tween step.
    TweenId Add(SceneObject* target, Property property, const Vector3& to, double seconds,
                std::function<void()> done = {}, Ease ease = Ease::Default);
    // Ends a tween where it stands, without its call back; false when it was not running.
    bool Cancel(TweenId id);
    // Ends every tween of the object; returns how many there were.
    size_t CancelAll(const SceneObject* target);
    bool IsRunning(TweenId id) const;
    size_t CountFor(const SceneObject* target) const;
    size_t count() const;

    void LateStep(double dt) override;

private:
    struct Tween;
    void Sweep();

    Engine& engine_;
    std::vector<std::unique_ptr<Tween>> tweens_;
};

}  // namespace engine
