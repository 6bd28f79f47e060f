/*
 * Moves scene objects' transform vectors along easing curves, one heap-held record per tween in a
 * single creation-ordered list. Adding a tween captures the start value and builds its curve at
 * once; the late step then advances its elapsed time, writes the curve's value to the transform,
 * and at the end writes the target and runs the completion call. Cancelling and finishing only
 * mark a record dead, and the sweep that closes each late step erases it. That split lets
 * completion calls add or cancel tweens while the list is being walked.
 */
#include "platform/tween/TweenSystem.h"

#include <tweeny/tweeny.h>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>  // Tweeny's headers use the fixed-width types without including this

#include "platform/core/Engine.h"

namespace engine {

namespace {
// Frame times are sums of steps and durations come as floats (0.1f is not 0.1): a duration
// reached within a microsecond counts as reached.
constexpr double kEpsilon = 1e-6;
// Starts at 1 because Add returns 0 for a refused tween. The counter is shared by every
// TweenSystem, so ids do not repeat between them.
std::atomic<TweenId> g_nextTween{1};

using Curve = tweeny::tween<float, float, float>;

// Tweeny counts time in 16-bit milliseconds; our tweens drive it by progress (seek) instead, so
// its duration only sets the curve's resolution and any length of tween works.
uint16_t CurveMilliseconds(double seconds) {
    // 0.25 s gives 250, a duration of 0 gives 1, and 100 s is held at 65535, the largest value the
    // type takes.
    return static_cast<uint16_t>(std::clamp(std::lround(seconds * 1000.0), 1L, 65535L));
}

// Sets the easing of the segment already in the curve, so the curve needs its end point before
// this is called.
void ApplyEase(Curve& c, Ease e) {
    using E = tweeny::easing;
    switch (e) {
        case Ease::Default:
            break;
        case Ease::Linear:
            c.via(E::linear);
            break;
        case Ease::QuadraticIn:
            c.via(E::quadraticIn);
            break;
        case Ease::QuadraticOut:
            c.via(E::quadraticOut);
            break;
        case Ease::QuadraticInOut:
            c.via(E::quadraticInOut);
            break;
        case Ease::CubicIn:
            c.via(E::cubicIn);
            break;
        case Ease::CubicOut:
            c.via(E::cubicOut);
            break;
        case Ease::CubicInOut:
            c.via(E::cubicInOut);
            break;
        case Ease::QuarticIn:
            c.via(E::quarticIn);
            break;
        case Ease::QuarticOut:
            c.via(E::quarticOut);
            break;
        case Ease::QuarticInOut:
            c.via(E::quarticInOut);
            break;
        case Ease::QuinticIn:
            c.via(E::quinticIn);
            break;
        case Ease::QuinticOut:
            c.via(E::quinticOut);
            break;
        case Ease::QuinticInOut:
            c.via(E::quinticInOut);
            break;
        case Ease::SinusoidalIn:
            c.via(E::sinusoidalIn);
            break;
        case Ease::SinusoidalOut:
            c.via(E::sinusoidalOut);
            break;
        case Ease::SinusoidalInOut:
            c.via(E::sinusoidalInOut);
            break;
        case Ease::ExponentialIn:
            c.via(E::exponentialIn);
            break;
        case Ease::ExponentialOut:
            c.via(E::exponentialOut);
            break;
        case Ease::ExponentialInOut:
            c.via(E::exponentialInOut);
            break;
        case Ease::CircularIn:
            c.via(E::circularIn);
            break;
        case Ease::CircularOut:
            c.via(E::circularOut);
            break;
        case Ease::CircularInOut:
            c.via(E::circularInOut);
            break;
        case Ease::BounceIn:
            c.via(E::bounceIn);
            break;
        case Ease::BounceOut:
            c.via(E::bounceOut);
            break;
        case Ease::BounceInOut:
            c.via(E::bounceInOut);
            break;
        case Ease::ElasticIn:
            c.via(E::elasticIn);
            break;
        case Ease::ElasticOut:
            c.via(E::elasticOut);
            break;
        case Ease::ElasticInOut:
            c.via(E::elasticInOut);
            break;
        case Ease::BackIn:
            c.via(E::backIn);
            break;
        case Ease::BackOut:
            c.via(E::backOut);
            break;
        case Ease::BackInOut:
            c.via(E::backInOut);
            break;
    }
}
}  // namespace

// One tween's state. Each record has its own allocation, so a reference to it survives growth of
// the list.
struct TweenSystem::Tween {
    TweenId id = 0;
    Ref<SceneObject> target;
    Property property = Property::LocalScale;
    // Kept beside the curve so the last write is this exact value, not an interpolated one.
    Vector3 to;
    double duration = 0;
    double elapsed = 0;
    int64_t madeInFrame = 0;
    std::function<void()> done;
    Curve curve;
    // An ended record stays in the list until Sweep, so indices hold during a pass.
    bool dead = false;

    Vector3 Read(const SceneObject& o) const {
        switch (property) {
            case Property::LocalScale:
                return o.transform().localScale();
            case Property::Position:
                return o.transform().position();
            case Property::LocalPosition:
                return o.transform().localPosition();
        }
        return {};
    }
    // Does not check the object; LateStep does so before calling.
    void Write(SceneObject& o, const Vector3& v) const {
        switch (property) {
            case Property::LocalScale:
                o.transform().SetLocalScale(v);
                break;
            case Property::Position:
                o.transform().SetPosition(v);
                break;
            case Property::LocalPosition:
                o.transform().SetLocalPosition(v);
                break;
        }
    }
};

TweenSystem::TweenSystem() : TweenSystem(Engine::Current()) {}

TweenSystem::TweenSystem(Engine& engine) : engine_(engine) {}

// Defined here, where Tween is complete, because the list's unique_ptr members need its full type
// to delete it.
TweenSystem::~TweenSystem() = default;

TweenId TweenSystem::Add(SceneObject* target, Property property, const Vector3& to, double seconds,
                         std::function<void()> done, Ease ease) {
    if (!target || !target->IsAlive() || target->destroying()) return 0;
    auto t = std::make_unique<Tween>();
    t->id = g_nextTween.fetch_add(1);
    t->target = target;
    t->property = property;
    t->to = to;
    // NaN, infinite and negative durations all become 0.
    t->duration = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    t->madeInFrame = engine_.clock().frameCount;
    t->done = std::move(done);
    // The start is read now, not at the first step, so later changes to the property by other code
    // do not shift the curve.
    const Vector3 from = t->Read(*target);
    t->curve =
        tweeny::from(from.x, from.y, from.z).to(to.x, to.y, to.z).during(CurveMilliseconds(t->duration));
    ApplyEase(t->curve, ease);
    TweenId id = t->id;
    tweens_.push_back(std::move(t));
    return id;
}

// A tween is already dead when its completion call runs, so cancelling it from there returns
// false.
bool TweenSystem::Cancel(TweenId id) {
    for (auto& t : tweens_)
        if (t->id == id && !t->dead) {
            t->dead = true;
            return true;
        }
    return false;
}

// A null target matches nothing; without that check it would match tweens whose object is gone.
size_t TweenSystem::CancelAll(const SceneObject* target) {
    size_t n = 0;
    for (auto& t : tweens_)
        if (!t->dead && target && t->target.get() == target) {
            t->dead = true;
            ++n;
        }
    return n;
}

// Also false once the target is gone, even if the record has not been swept yet.
bool TweenSystem::IsRunning(TweenId id) const {
    for (auto& t : tweens_)
        if (t->id == id) return !t->dead && t->target;
    return false;
}

size_t TweenSystem::CountFor(const SceneObject* target) const {
    if (!target) return 0;
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(),
                                             [&](auto& t) { return !t->dead && t->target.get() == target; }));
}

size_t TweenSystem::count() const {
    return static_cast<size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](auto& t) { return !t->dead && t->target; }));
}

// With a duration of 0.1 and steps of 0.05, a tween made earlier in frame 10 writes its start
// value there, its halfway value in frame 11 and its target in frame 12.
void TweenSystem::LateStep(double dt) {
    const int64_t frame = engine_.clock().frameCount;
    // Tweens made by completion calls during this pass start with the next one.
    const size_t n = tweens_.size();
    // Walks by index because a completion call may grow the list, which would invalidate
    // iterators.
    for (size_t i = 0; i < n; ++i) {
        Tween& t = *tweens_[i];
        if (t.dead) continue;
        SceneObject* o = t.target.get();
        if (!o || o->destroying()) {
            t.dead = true;
            continue;
        }
        // The clock of a tween made during this frame starts now: it has not yet run.
        if (t.madeInFrame != frame) t.elapsed += dt;
        // A duration of 0 passes at once (0 >= -0.000001), so the division below never sees a zero
        // duration.
        if (t.elapsed >= t.duration - kEpsilon) {
            t.Write(*o, t.to);
            t.dead = true;
            if (t.done) {
                // Moved out first: the call may add tweens, which can move the list.
                auto done = std::move(t.done);
                // The call may destroy the object, so nothing after it touches the object.
                done();
            }
            continue;
        }
        // Progress is a fraction: 0.05 of 0.2 s seeks to 0.25. The true argument suppresses
        // Tweeny's own callbacks. Back and elastic easings can carry the value outside the range
        // between start and target.
        const auto& v = t.curve.seek(static_cast<float>(t.elapsed / t.duration), true);
        t.Write(*o, Vector3(v[0], v[1], v[2]));
    }
    Sweep();
}

// Runs only after the walk, since erasing shifts indices. The survivors keep their order, and with
// it the order in which overlapping tweens write.
void TweenSystem::Sweep() {
    std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return t->dead; });
}

}  // namespace engine
