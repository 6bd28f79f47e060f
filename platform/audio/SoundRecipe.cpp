#include "platform/audio/SoundRecipe.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "platform/audio/AudioClip.h"
#include "platform/core/Random.h"

namespace engine {

namespace {

// Sound effects are short; this bounds what a faulty recipe can ask of memory.
constexpr double kMaxSeconds = 60;

double NotesEnd(const SoundLayer& l) {
    double end = 0;
    for (const SoundNote& n : l.notes) end = std::max(end, n.start + n.length);
    return end;
}

// How long the layer sounds, from its own start, in a clip of `clipLength` seconds.
double LayerLength(const SoundLayer& l, double clipLength) {
    if (l.length >= 0) return l.length;
    if (!l.notes.empty()) return NotesEnd(l);
    return std::max(0.0, clipLength - l.start);
}

double Envelope(const SoundEnvelope& e, double t, double span) {
    double level;
    if (t < e.attack)
        level = t / e.attack;
    else if (t < e.attack + e.decay)
        level = 1 - (1 - e.sustain) * (t - e.attack) / e.decay;
    else
        level = e.sustain;
    if (e.release > 0) level *= std::clamp((span - t) / e.release, 0.0, 1.0);
    return level;
}

// One period over phase 0..1; every wave starts at 0 (no click at a note's start) and rises.
double Wave(SoundLayer::Wave w, double p) {
    switch (w) {
        case SoundLayer::Wave::Sine:
            return std::sin(2 * std::numbers::pi * p);
        case SoundLayer::Wave::Square:
            return p < 0.5 ? 1 : -1;
        case SoundLayer::Wave::Triangle:
            return p < 0.25 ? 4 * p : (p < 0.75 ? 2 - 4 * p : 4 * p - 4);
        case SoundLayer::Wave::Saw:
            return p < 0.5 ? 2 * p : 2 * p - 2;
    }
    return 0;
}

double SweptFrequency(SoundLayer::Sweep sweep, double f0, double f1, double u) {
    if (f1 <= 0 || f1 == f0) return f0;
    if (sweep == SoundLayer::Sweep::Exponential && f0 > 0) return f0 * std::pow(f1 / f0, u);
    return f0 + (f1 - f0) * u;
}

uint32_t LayerSeed(uint32_t seed, size_t layer) {
    uint32_t x = seed ^ (0x9E3779B9u * static_cast<uint32_t>(layer + 1));
    x ^= x >> 16;
    x *= 0x85EBCA6Bu;
    x ^= x >> 13;
    return x;
}

struct Span {
    double start, length, freq, endFreq;
};

void RenderLayer(const SoundLayer& l, size_t index, uint32_t seed, int rate, double clipLength,
                 std::vector<float>& out) {
    const double layerLength = LayerLength(l, clipLength);
    std::vector<Span> spans;
    if (l.notes.empty()) {
        spans.push_back({0, layerLength, l.freq, l.endFreq});
    } else {
        for (const SoundNote& n : l.notes) {
            double len = std::min(n.length, layerLength - n.start);
            if (len > 0) spans.push_back({n.start, len, n.freq, n.endFreq});
        }
    }
    RandomGenerator noise(LayerSeed(seed, index));
    const double lowpassCoeff = l.lowpass > 0 ? 1 - std::exp(-2 * std::numbers::pi * l.lowpass / rate) : 1;
    const long total = static_cast<long>(out.size());
    for (const Span& s : spans) {
        const long first = std::lround((l.start + s.start) * rate);
        const long last = std::min(total, std::lround((l.start + s.start + s.length) * rate));
        double phase = 0;
        double low1 = 0, low2 = 0;
        for (long i = std::max(0L, first); i < last; ++i) {
            const double t = static_cast<double>(i - first) / rate;
            double v;
            if (l.type == SoundLayer::Type::Noise) {
                double white = 2.0 * noise.value() - 1.0;
                // Two one-pole stages: a soft 12 dB per octave roll-off above the cut-off.
                low1 += lowpassCoeff * (white - low1);
                low2 += lowpassCoeff * (low1 - low2);
                v = l.lowpass > 0 ? low2 : white;
            } else {
                v = Wave(l.wave, phase);
                phase += SweptFrequency(l.sweep, s.freq, s.endFreq, t / s.length) / rate;
                phase -= std::floor(phase);
            }
            out[static_cast<size_t>(i)] += static_cast<float>(l.gain * Envelope(l.envelope, t, s.length) * v);
        }
    }
}

}  // namespace

double SoundRecipe::RenderedDuration() const {
    double d = duration;
    if (d < 0) {
        d = 0;
        for (const SoundLayer& l : layers) d = std::max(d, l.start + LayerLength(l, 0));
    }
    return std::min(d, kMaxSeconds);
}

std::vector<float> SoundRecipe::RenderSamples() const {
    const int rate = sampleRate > 0 ? sampleRate : 44100;
    const double length = RenderedDuration();
    std::vector<float> out(static_cast<size_t>(std::lround(length * rate)), 0.f);
    for (size_t i = 0; i < layers.size(); ++i) RenderLayer(layers[i], i, seed, rate, length, out);
    for (float& s : out) s = std::clamp(static_cast<float>(s * gain), -1.f, 1.f);
    return out;
}

std::shared_ptr<AudioClip> SoundRecipe::Render() const {
    return AudioClip::Create(name, RenderSamples(), sampleRate > 0 ? sampleRate : 44100);
}

std::optional<double> NoteFrequency(std::string_view name) {
    static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2) return std::nullopt;
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSemitone[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#')
        ++semitone, ++i;
    else if (name[i] == 'b')
        --semitone, ++i;
    bool negative = i < name.size() && name[i] == '-';
    if (negative) ++i;
    if (i >= name.size() || name.size() - i > 2) return std::nullopt;
    int octave = 0;
    for (; i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return std::nullopt;
        octave = octave * 10 + (name[i] - '0');
    }
    if (negative) octave = -octave;
    int midi = (octave + 1) * 12 + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

}  // namespace engine
