#pragma once
// A sound held in memory: mono float samples in [-1, 1] at a sample rate, with a name. Clips are
// assets shared by every source that plays them (std::shared_ptr); their samples never change
// after creation, so an output may upload them once and reuse the upload for every play.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace engine {

class AudioClip : public Object {
public:
    // A sample rate of 0 or less is taken as 44100.
    AudioClip(std::string name, std::vector<float> samples, int sampleRate);
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int sampleRate) {
        return std::make_shared<AudioClip>(std::move(name), std::move(samples), sampleRate);
    }

    const std::vector<float>& samples() const { return samples_; }
    size_t sampleCount() const { return samples_.size(); }
    int sampleRate() const { return sampleRate_; }
    // Length in seconds at pitch 1.
    double length() const { return static_cast<double>(samples_.size()) / sampleRate_; }

private:
    std::vector<float> samples_;
    int sampleRate_;
};

}  // namespace engine
