#pragma once
// Pseudo-random generator (xorshift128). Integer ranges exclude the upper bound, float ranges
// include both bounds. The whole state can be read and restored, so a caller that re-seeds for a
// repeatable draw can leave the sequence exactly as it found it. Random is the engine's one global
// generator; RandomGenerator is a separate instance for components that keep their own.

#include <cstdint>

namespace engine {

struct RandomState {
    uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    bool operator==(const RandomState&) const = default;
};

class RandomGenerator {
public:
    explicit RandomGenerator(uint32_t seed = 0) { InitState(seed); }

    void InitState(uint32_t seed);
    uint32_t seed() const { return seed_; }
    RandomState state() const { return state_; }
    void SetState(const RandomState& s) { state_ = s; }

    uint32_t NextU32();
    // Uniform in [0, 1], both ends included.
    float value();
    // [min, max) for integers: max itself never comes; min when max <= min.
    int Range(int min, int max);
    // [min, max] for floats: both bounds can come.
    float Range(float min, float max);

private:
    RandomState state_;
    uint32_t seed_ = 0;
};

class Random {
public:
    static void InitState(uint32_t seed);
    // The seed last given to InitState.
    static uint32_t seed();
    static RandomState state();
    static void SetState(const RandomState& s);
    static float value();
    static int Range(int min, int max);
    static float Range(float min, float max);
    // A seed for a generator of its own, drawn from a sequence fixed by the global seed, so runs
    // with the same seed stay repeatable without disturbing the global generator.
    static uint32_t DefaultSeed();
};

}  // namespace engine
