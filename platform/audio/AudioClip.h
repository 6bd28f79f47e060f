#pragma once
// A sound held in memory: mono float samples in [-1, 1] at a sample rate, with a name. Clips are
// assets shared by every source that plays them (std::shared_ptr); their samples never change
// after creation, so an output may upload them once and reuse the upload for every play. A deferred
// clip knows its length from the start and makes its samples when they are first read (the first
// play through a real output): synthesised sounds cost nothing until they sound.

#include <functional>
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

    using Maker = std::function<std::vector<float>()>;
    // A clip of `sampleCount` samples that `make` makes when they are first read; what it makes is
    // cut or padded to that count.
    static std::shared_ptr<AudioClip> Deferred(std::string name, size_t sampleCount, int sampleRate,
                                               Maker make);
    bool made() const { return !make_; }

    const std::vector<float>& samples() const {
        if (make_) Make();
        return samples_;
    }
    size_t sampleCount() const { return count_; }
    int sampleRate() const { return sampleRate_; }
    // Length in seconds at pitch 1.
    double length() const { return static_cast<double>(count_) / sampleRate_; }

private:
    void Make() const;

    mutable std::vector<float> samples_;
    size_t count_;
    int sampleRate_;
    mutable Maker make_;
};

}  // namespace engine
