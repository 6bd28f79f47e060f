/*
 * Turns a seed into a repeatable stream of 32-bit numbers and scales them to floats and integer
 * ranges. Each draw moves the four-word state one step, so the number of draws made earlier
 * decides what a later caller gets. The static functions pass through to the generator held by the
 * current Engine.
 */
#include "platform/core/Random.h"

#include "platform/core/Engine.h"

namespace engine {

void RandomGenerator::InitState(uint32_t seed) {
    seed_ = seed;
    state_.s0 = seed;
    // The + 1 rules out an all-zero state, which xorshift could never leave: seed 0 gives s0 = 0
    // but s1 = 1.
    state_.s1 = state_.s0 * 1812433253u + 1u;
    state_.s2 = state_.s1 * 1812433253u + 1u;
    state_.s3 = state_.s2 * 1812433253u + 1u;
}

uint32_t RandomGenerator::NextU32() {
    uint32_t t = state_.s0 ^ (state_.s0 << 11);
    state_.s0 = state_.s1;
    state_.s1 = state_.s2;
    state_.s2 = state_.s3;
    state_.s3 = state_.s3 ^ (state_.s3 >> 19) ^ t ^ (t >> 8);
    return state_.s3;
}

float RandomGenerator::value() { return static_cast<float>(NextU32() & 0x7FFFFFu) / 8388607.0f; }

int RandomGenerator::Range(int min, int max) {
    if (max <= min) return min;
    // Subtracting in 64 bits keeps wide ranges from overflowing int. Range(-2, 3) has span 5, so
    // remainders 0..4 give -2..2.
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(static_cast<int64_t>(min) + NextU32() % span);
}

float RandomGenerator::Range(float min, float max) {
    float t = value();
    // At t = 1 this is exactly max, at t = 0 exactly min.
    return t >= 1.0f ? max : min + (max - min) * t;
}

namespace {
RandomGenerator& Global() { return Engine::Current().random(); }
}  // namespace

void Random::InitState(uint32_t seed) { Global().InitState(seed); }
uint32_t Random::seed() { return Global().seed(); }
RandomState Random::state() { return Global().state(); }
void Random::SetState(const RandomState& s) { Global().SetState(s); }
float Random::value() { return Global().value(); }
int Random::Range(int min, int max) { return Global().Range(min, max); }
float Random::Range(float min, float max) { return Global().Range(min, max); }
uint32_t Random::DefaultSeed() { return Engine::Current().NextDefaultSeed(); }

}  // namespace engine
