#pragma once
// Particle effects (the bounce burst, fire flames, the fire-start flash, the finish celebration):
// bursts and continuous emission from a simple shape, each particle with its own lifetime, speed,
// size and colour, pulled by gravity, tinted and sized over its life, drawn as camera-facing
// billboards with the renderer's material ("_Color" tints them all).
//
// Systems are simulated on game time by the render register, headless too, so isPlaying() and the
// stop action behave the same with or without a GPU. A system that finishes (its emission is over
// or it was stopped, and its last particle has died) runs its stop action: StopAction::Destroy
// removes its object, so an effect copied at every bounce cleans up after itself.
//
// Each system draws from a generator of its own, seeded from the engine's default seed sequence
// when it is placed in the scene: particles never change the game's own random draws.
//
// Shapes emit around the object's local up axis (+y): a cone opens upward, a circle and a
// hemisphere lie on and above the x-z plane.

#include <vector>

#include "platform/core/Random.h"
#include "platform/math/Color.h"
#include "platform/render/Renderer.h"

namespace engine {

class ParticleSystem : public ComponentT<ParticleSystem, Renderer> {
public:
    // A value drawn uniformly between min and max at each particle's birth.
    struct MinMax {
        float min = 0, max = 0;
        MinMax() = default;
        MinMax(float v) : min(v), max(v) {}
        MinMax(float a, float b) : min(a), max(b) {}
        float Draw(RandomGenerator& rng) const { return min == max ? min : rng.Range(min, max); }
    };
    struct Burst {
        float time = 0;  // seconds into the cycle
        int count = 10;
        int cycles = 1;
        float interval = 0.01f;
    };
    enum class StopAction { None, Disable, Destroy };
    enum class SimulationSpace { Local, World };
    enum class ShapeKind { Point, Sphere, Hemisphere, Cone, Circle, Box };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    struct MainModule {
        float duration = 1.0f;
        bool loop = false;
        MinMax startDelay{0};
        MinMax startLifetime{1};
        MinMax startSpeed{2};
        MinMax startSize{0.1f};
        // Each particle's colour lies between these two, at a random point.
        Color startColor = Color::white();
        Color startColorMax = Color::white();
        // Multiplies the world's gravity, (0, -9.81, 0).
        float gravityModifier = 0;
        SimulationSpace simulationSpace = SimulationSpace::Local;
        bool playOnAwake = true;
        int maxParticles = 1000;
        StopAction stopAction = StopAction::None;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10;  // particles per second while emitting
        std::vector<Burst> bursts;
    };
    struct ShapeModule {
        bool enabled = true;
        ShapeKind kind = ShapeKind::Cone;
        float radius = 0.5f;
        float angle = 25;  // cone half-angle, degrees
        Vector3 boxSize{1, 1, 1};
    };
    // Multipliers blended from start to end over each particle's life.
    struct ColorOverLifetime {
        bool enabled = false;
        Color start = Color::white();
        Color end{1, 1, 1, 0};
    };
    struct SizeOverLifetime {
        bool enabled = false;
        float start = 1;
        float end = 0;
    };

    // Particles close to the camera draw smaller, and fewer of them: within `to` units of the
    // camera (along its view) a particle shrinks, down to nothing at `from`, and every other one
    // of them is left out, so a burst flying past the lens never fills the screen. Off while `to`
    // is 0.
    struct NearCamera {
        float from = 0, to = 0;
    };

    MainModule main;
    NearCamera nearCamera;
    EmissionModule emission;
    ShapeModule shape;
    ColorOverLifetime colorOverLifetime;
    SizeOverLifetime sizeOverLifetime;

    ParticleSystem() = default;
    // A copy takes the settings, not the particles or the play state.
    ParticleSystem(const ParticleSystem& other);

    // Starts (or restarts, when it had stopped) the system; a system already playing goes on.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Emits `count` particles at once, playing or not.
    void Emit(int count);

    // From Play until the system has finished or is stopped.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    // Not playing and no particle left.
    bool isStopped() const { return !playing_ && particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle.
    float time() const { return time_; }

    struct Particle {
        Vector3 position;  // in the simulation space
        Vector3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 0.1f;
        Color color = Color::white();
    };
    const std::vector<Particle>& particles() const { return particles_; }
    // A particle's world position, size and colour as drawn (before the material's tint).
    Vector3 WorldPosition(const Particle& p) const;
    float CurrentSize(const Particle& p) const;
    Color CurrentColor(const Particle& p) const;

    // Advances the system by dt seconds of game time; the render register calls it each frame.
    // Unless `move`, the particles age, die and are born as ever but stand still: where they are
    // is for drawing only, which a headless run that shows nothing does not do.
    void Simulate(float dt, bool move = true);

    Bounds bounds() const override;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    Kind kind() const override { return Kind::Particles; }

private:
    void Restart();
    void EmitOne();
    void EmitBetween(float t0, float t1);
    void CheckFinished();

    std::vector<Particle> particles_;
    RandomGenerator rng_;
    bool playing_ = false;
    bool emitting_ = false;
    bool alive_ = false;          // played or emitted and not yet finished: the stop action is owed
    bool playRequested_ = false;  // Play came before the first enable (inside a scene build)
    float time_ = 0;
    float delay_ = 0;
    float rateCarry_ = 0;
};

}  // namespace engine
