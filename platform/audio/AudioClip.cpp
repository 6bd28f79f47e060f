/*
 * Stores a clip's samples, either handed over whole or made by a function on first read, with the
 * length known beforehand either way.
 */
#include "platform/audio/AudioClip.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : Object(std::move(name)),
      samples_(std::move(samples)),
      count_(samples_.size()),
      sampleRate_(sampleRate > 0 ? sampleRate : 44100) {}

std::shared_ptr<AudioClip> AudioClip::Deferred(std::string name, size_t sampleCount, int sampleRate,
                                               Maker make) {
    auto clip = std::make_shared<AudioClip>(std::move(name), std::vector<float>{}, sampleRate);
    clip->count_ = sampleCount;
    clip->make_ = std::move(make);
    return clip;
}

void AudioClip::Make() const {
    // A moved-from std::function has an unspecified state, so make_ is cleared explicitly:
    // samples() tests it.
    Maker make = std::move(make_);
    make_ = nullptr;
    samples_ = make();
    samples_.resize(count_, 0.0f);
}

}  // namespace engine
