/*
 * Runs particle effects from birth to stop action. Play starts a cycle through Restart; each
 * Simulate call then ages and moves the living particles, works out which slice of the cycle has
 * passed and has EmitBetween turn it into births, made one by one in EmitOne. The flags playing_,
 * emitting_ and alive_ carry the state between calls: emission can be over while particles still
 * live, and alive_ marks a stop action still owed. CheckFinished settles that debt once nothing
 * plays and no particle is left, whether the end came in Simulate or in Stop.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/math/Mathf.h"
#include "platform/render/QualityLevels.h"

namespace engine {

namespace {
constexpr float kGravity = -9.81f;

Vector3 RandomUnitVector(RandomGenerator& rng) {
    // Uniform on the sphere: height uniform in [-1, 1], angle uniform around.
    float z = rng.Range(-1.0f, 1.0f);
    float a = rng.Range(0.0f, 2.0f * Mathf::PI);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), z, r * std::sin(a)};
}

// A point uniform in the unit disc of the x-z plane.
Vector3 RandomInDisc(RandomGenerator& rng) {
    float a = rng.Range(0.0f, 2.0f * Mathf::PI);
    // The square root spreads points evenly by area: the inner half of the radius holds a quarter
    // of the disc, and a draw of 0.25 gives exactly 0.5.
    float r = std::sqrt(rng.value());
    return {r * std::cos(a), 0, r * std::sin(a)};
}
}  // namespace

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : ComponentT(other),
      main(other.main),
      nearCamera(other.nearCamera),
      emission(other.emission),
      shape(other.shape),
      colorOverLifetime(other.colorOverLifetime),
      sizeOverLifetime(other.sizeOverLifetime) {}

void ParticleSystem::OnCreate() {
    Renderer::OnCreate();
    rng_.InitState(Random::DefaultSeed());
}

void ParticleSystem::OnEnable() {
    bool play = main.playOnAwake || playRequested_;
    playRequested_ = false;
    if (play) Play(false);
}

// Clearing alive_ also drops the owed stop action, so being switched off does not count as
// finishing.
void ParticleSystem::OnDisable() {
    // An effect switched off stops and forgets its particles; switched on again it starts anew.
    playing_ = emitting_ = alive_ = playRequested_ = false;
    particles_.clear();
}

// Particles left from an earlier run are kept and live on beside the new ones; just the clock, the
// fractional carry and the delay start afresh.
void ParticleSystem::Restart() {
    time_ = 0;
    rateCarry_ = 0;
    delay_ = std::max(0.0f, main.startDelay.Draw(rng_));
    emitting_ = true;
    playing_ = true;
    alive_ = true;
}

void ParticleSystem::Play(bool withChildren) {
    if (withChildren && sceneObject()) {
        // Children get false because this list already reaches the whole subtree; passing true
        // would walk the lower levels again.
        for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>())
            if (p != this) p->Play(false);
    }
    if (!isActiveAndEnabled()) {
        // On an active object whose enable is still to come (a scene being built), play then.
        playRequested_ =
            sceneObject() && sceneObject()->isLive() && sceneObject()->activeInHierarchy() && enabled();
        return;
    }
    if (playing_) return;
    Restart();
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    if (withChildren && sceneObject()) {
        for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>(true))
            if (p != this) p->Stop(false, behavior);
    }
    playing_ = false;
    emitting_ = false;
    playRequested_ = false;
    if (behavior == StopBehavior::StopEmittingAndClear) particles_.clear();
    // With no particle left the stop action runs here at once; otherwise it waits for the Simulate
    // call in which the last one dies.
    CheckFinished();
}

void ParticleSystem::Clear(bool withChildren) {
    if (withChildren && sceneObject()) {
        for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>(true))
            if (p != this) p->Clear(false);
    }
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    for (int i = 0; i < count; ++i) EmitOne();
    // Owes the stop action even when Play was never called, so a system used through Emit alone
    // still finishes after its last particle.
    alive_ = true;
}

void ParticleSystem::EmitOne() {
    // At the limit a birth is dropped, not postponed; a negative limit counts as zero.
    if (static_cast<int>(particles_.size()) >= std::max(0, main.maxParticles)) return;
    Vector3 pos, dir{0, 1, 0};
    if (shape.enabled) {
        switch (shape.kind) {
            case ShapeKind::Point:
                dir = RandomUnitVector(rng_);
                break;
            case ShapeKind::Sphere:
            case ShapeKind::Hemisphere: {
                dir = RandomUnitVector(rng_);
                if (shape.kind == ShapeKind::Hemisphere) dir.y = std::fabs(dir.y);
                // The cube root spreads points evenly by volume: half the radius holds an eighth
                // of the ball, and a draw of 0.125 gives 0.5.
                pos = dir * (shape.radius * std::cbrt(rng_.value()));
                break;
            }
            case ShapeKind::Cone: {
                Vector3 d = RandomInDisc(rng_);
                // The same disc point sets both place and tilt, so the centre shoots straight up
                // and the rim leans by the full angle: at 45 degrees the spread is 1 and a rim
                // point (1, 0, 0) heads along (1, 1, 0). The clamp to 89 keeps the tangent finite.
                float spread = std::tan(Mathf::Clamp(shape.angle, 0.0f, 89.0f) * Mathf::Deg2Rad);
                pos = d * shape.radius;
                dir = Vector3{d.x * spread, 1, d.z * spread}.normalized();
                break;
            }
            case ShapeKind::Circle: {
                float a = rng_.Range(0.0f, 2.0f * Mathf::PI);
                Vector3 radial{std::cos(a), 0, std::sin(a)};
                pos = radial * (shape.radius * std::sqrt(rng_.value()));
                dir = radial;
                break;
            }
            // The direction stays straight up, as it does when the shape is disabled.
            case ShapeKind::Box:
                pos = {rng_.Range(-0.5f, 0.5f) * shape.boxSize.x, rng_.Range(-0.5f, 0.5f) * shape.boxSize.y,
                       rng_.Range(-0.5f, 0.5f) * shape.boxSize.z};
                break;
        }
    }
    Particle p;
    // Kept above zero because CurrentSize and CurrentColor divide by it.
    p.lifetime = std::max(1e-4f, main.startLifetime.Draw(rng_));
    float speed = main.startSpeed.Draw(rng_);
    p.size = main.startSize.Draw(rng_);
    float t = main.startColor == main.startColorMax ? 0.0f : rng_.value();
    p.color = Color::Lerp(main.startColor, main.startColorMax, t);
    // In world space the object's pose matters at birth only; in local space the particles keep
    // following the object.
    if (main.simulationSpace == SimulationSpace::World && sceneObject()) {
        p.position = transform().TransformPoint(pos);
        p.velocity = transform().TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    particles_.push_back(p);
}

void ParticleSystem::EmitBetween(float t0, float t1) {
    // Emission time runs after the start delay; [t0, t1) is this step's slice of the cycle.
    if (!emission.enabled || t1 <= t0) return;
    // A lower quality level thins every effect by the same share; a burst keeps at least one particle.
    const float density = QualityLevels::Current().particleDensity;
    if (emission.rateOverTime > 0) {
        // The fraction of a particle left over is carried to the next step, so slow rates survive
        // short frames: 10 per second over 0.016 s adds 0.16, and the seventh step reaches 1.12,
        // emits one and keeps 0.12.
        rateCarry_ += emission.rateOverTime * density * (t1 - t0);
        int n = static_cast<int>(rateCarry_);
        rateCarry_ -= static_cast<float>(n);
        for (int i = 0; i < n; ++i) EmitOne();
    }
    for (const Burst& b : emission.bursts) {
        for (int c = 0; c < std::max(1, b.cycles); ++c) {
            float bt = b.time + static_cast<float>(c) * b.interval;
            // The end is excluded, so a burst lying on the border of two steps fires in the later
            // one and not twice. At density 0.25 a count of 10 becomes 3, and a count of 1 rounds
            // to 0 but is raised to 1.
            if (bt >= t0 && bt < t1) {
                const int n = density >= 1
                                  ? b.count
                                  : std::max(b.count > 0 ? 1 : 0,
                                             static_cast<int>(static_cast<float>(b.count) * density + 0.5f));
                for (int i = 0; i < n; ++i) EmitOne();
            }
        }
    }
}

void ParticleSystem::Simulate(float dt, bool move) {
    if (dt < 0) dt = 0;
    // Age and move the particles born before this step.
    if (!particles_.empty() && !move) {
        std::erase_if(particles_, [dt](Particle& p) { return (p.age += dt) >= p.lifetime; });
    } else if (!particles_.empty()) {
        Vector3 gravity{0, kGravity * main.gravityModifier, 0};
        // Local velocities are measured in the object's axes, so the world's downward pull has to
        // be turned into them.
        if (main.simulationSpace == SimulationSpace::Local && sceneObject())
            gravity = transform().InverseTransformDirection(gravity);
        // Survivors are packed towards the front in place, in their old order; w never passes r,
        // so no unread particle is overwritten.
        size_t w = 0;
        for (size_t r = 0; r < particles_.size(); ++r) {
            Particle p = particles_[r];
            p.age += dt;
            if (p.age >= p.lifetime) continue;
            p.velocity += gravity * dt;
            p.position += p.velocity * dt;
            particles_[w++] = p;
        }
        particles_.resize(w);
    }
    // Births come after the ageing above, so a new particle keeps age 0 and its birth place until
    // the next step.
    if (playing_ && emitting_) {
        // Cycle time runs after the start delay; each step emits for its slice [t0, t1) of the
        // cycle, and a looping system wraps round as often as the step needs.
        const float duration = std::max(1e-3f, main.duration);
        float t0 = std::max(0.0f, time_ - delay_);
        time_ += dt;
        float t1 = time_ - delay_;
        if (t1 > 0) {
            // With duration 1 and no delay, a step from 0.9 to 1.2 emits for [0.9, 1), then wraps
            // and emits for [0, 0.2). Taking the duration off time_ leaves the delay counted, so
            // later cycles do not wait again. The floor on duration guarantees that the loop ends.
            while (t1 >= duration) {
                EmitBetween(t0, duration);
                if (!main.loop) {
                    emitting_ = false;
                    break;
                }
                t1 -= duration;
                time_ -= duration;
                t0 = 0;
            }
            if (emitting_) EmitBetween(t0, t1);
        }
    }
    // The system goes on playing after its last emission until the last particle has died.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
    CheckFinished();
}

void ParticleSystem::CheckFinished() {
    if (!alive_ || playing_ || !particles_.empty()) return;
    // Cleared before the action so that one run triggers it once; a later Play or Emit sets it
    // again.
    alive_ = false;
    SceneObject* o = sceneObject();
    if (!o || !o->isLive()) return;
    switch (main.stopAction) {
        case StopAction::None:
            break;
        case StopAction::Disable:
            o->SetActive(false);
            break;
        case StopAction::Destroy:
            if (Engine* e = Engine::TryCurrent()) e->Destroy(o);
            break;
    }
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (main.simulationSpace == SimulationSpace::World || !sceneObject()) return p.position;
    return transform().TransformPoint(p.position);
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    if (!sizeOverLifetime.enabled) return p.size;
    // The ratio stays below 1 for living particles, since Simulate removes them once age reaches
    // lifetime.
    return p.size * Mathf::LerpUnclamped(sizeOverLifetime.start, sizeOverLifetime.end, p.age / p.lifetime);
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    if (!colorOverLifetime.enabled) return p.color;
    return p.color * Color::Lerp(colorOverLifetime.start, colorOverLifetime.end, p.age / p.lifetime);
}

Bounds ParticleSystem::bounds() const {
    // The box starts as a point at the object, so it includes that position even with no
    // particles; it encloses particle centres and does not add their sizes.
    Bounds b(transform().position(), Vector3::zero());
    for (const Particle& p : particles_) b.Encapsulate(WorldPosition(p));
    return b;
}

}  // namespace engine
