#pragma once
// A sound in a WAV file: written as 16-bit PCM (what every player opens), read from 16-bit PCM or
// 32-bit float (what OpenAL Soft's wave output records). Samples are interleaved by channel.

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct WavFile {
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples;  // interleaved, -1..1

    // One channel's samples.
    std::vector<float> Channel(int channel) const;
    // False, with the reason in *error, when the file cannot be written.
    bool Write(const std::string& path, std::string* error = nullptr) const;
    // nullopt, with the reason in *error, for a file that is not a WAV of those two kinds.
    static std::optional<WavFile> Read(const std::string& path, std::string* error = nullptr);
};

}  // namespace engine
