/*
 * Converts between float samples in memory and WAV bytes. Write builds the complete file in a
 * string through Put before it opens the output, and Read loads the complete file and walks its
 * chunks through Get. The format chunk has to come before the data chunk, because its fields
 * decide how the samples are decoded.
 */
#include "platform/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

// Lowest byte first, as WAV requires, whatever the machine's own order: 44100 (0xAC44) in 4 bytes
// becomes 44 AC 00 00.
void Put(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

// Does no bounds check, so callers make sure that at + bytes lies within the string. The cast to
// uint8_t keeps bytes above 0x7F from being sign-extended.
uint32_t Get(const std::string& in, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(in[at + i])) << (8 * i);
    return v;
}

}  // namespace

std::vector<float> WavFile::Channel(int channel) const {
    std::vector<float> out;
    if (channels <= 0 || channel < 0 || channel >= channels) return out;
    out.reserve(samples.size() / static_cast<size_t>(channels));
    // Steps over whole frames: channel 1 of a stereo file takes samples 1, 3, 5 and so on.
    for (size_t i = static_cast<size_t>(channel); i < samples.size(); i += static_cast<size_t>(channels))
        out.push_back(samples[i]);
    return out;
}

bool WavFile::Write(const std::string& path, std::string* error) const {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out;
    out += "RIFF";
    // 36 is what follows this field ahead of the samples: 4 for "WAVE", 24 for the format chunk
    // with its header, 8 for the data header.
    Put(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    Put(out, 16, 4);
    Put(out, 1, 2);  // PCM
    Put(out, static_cast<uint32_t>(channels), 2);
    Put(out, static_cast<uint32_t>(sampleRate), 4);
    // Bytes per second; 44100 Hz in stereo gives 176400.
    Put(out, static_cast<uint32_t>(sampleRate * channels * 2), 4);
    Put(out, static_cast<uint32_t>(channels * 2), 2);
    Put(out, 16, 2);
    out += "data";
    Put(out, dataBytes, 4);
    for (float s : samples) {
        // Clamping does not remove NaN, and lrint has no defined result for it, so non-finite
        // samples become silence.
        const float v = std::isfinite(s) ? std::clamp(s, -1.f, 1.f) : 0.f;
        Put(out, static_cast<uint16_t>(static_cast<int16_t>(std::lrint(v * 32767.f))), 2);
    }
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    // Flushing here brings out a failure, such as a full disk, that buffering would hide until the
    // file closes.
    if (!f || !f.write(out.data(), static_cast<std::streamsize>(out.size())) || !f.flush()) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

std::optional<WavFile> WavFile::Read(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<WavFile> {
        if (error) *error = path + ": " + why;
        return std::nullopt;
    };
    std::ifstream f(path, std::ios::binary);
    if (!f) return fail("cannot be read");
    const std::string in((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (in.size() < 12 || in.compare(0, 4, "RIFF") != 0 || in.compare(8, 4, "WAVE") != 0)
        return fail("not a WAV file");
    WavFile wav;
    int format = 0, bits = 0;
    // Chunks follow the header; a writer that stops early (a recording cut short) may leave a
    // data chunk whose stated size runs past the file: what is there is read.
    for (size_t at = 12; at + 8 <= in.size();) {
        const std::string id = in.substr(at, 4);
        const size_t size = Get(in, at + 4, 4), body = at + 8;
        if (id == "fmt " && body + 16 <= in.size()) {
            format = static_cast<int>(Get(in, body, 2));
            wav.channels = static_cast<int>(Get(in, body + 2, 2));
            wav.sampleRate = static_cast<int>(Get(in, body + 4, 4));
            bits = static_cast<int>(Get(in, body + 14, 2));
            // WAVE_FORMAT_EXTENSIBLE names the real format in its sub-format's first two bytes.
            if (format == 0xFFFE && size >= 26 && body + 26 <= in.size())
                format = static_cast<int>(Get(in, body + 24, 2));
        } else if (id == "data") {
            const size_t end = std::min(in.size(), body + size);
            // Both values are still 0 if no format chunk has been met, so such a file ends in the
            // error below.
            if (format == 1 && bits == 16) {
                // An incomplete sample at the end is dropped. Dividing by 32768 maps -32768 to
                // exactly -1, so a 1.0 stored by Write as 32767 returns as about 0.99997.
                for (size_t i = body; i + 2 <= end; i += 2)
                    wav.samples.push_back(static_cast<int16_t>(Get(in, i, 2)) / 32768.f);
            } else if (format == 3 && bits == 32) {
                for (size_t i = body; i + 4 <= end; i += 4) {
                    const uint32_t bitsOf = Get(in, i, 4);
                    float v;
                    std::memcpy(&v, &bitsOf, sizeof v);
                    wav.samples.push_back(v);
                }
            } else {
                return fail("holds neither 16-bit PCM nor 32-bit float samples");
            }
            if (wav.channels <= 0 || wav.sampleRate <= 0) return fail("has no usable format chunk");
            // Chunks after the data are not looked at.
            return wav;
        }
        // Chunks are padded to an even length, and the stated size leaves the pad byte out: a size
        // of 5 moves on by 6.
        at = body + size + (size & 1);
    }
    return fail("has no data chunk");
}

}  // namespace engine
