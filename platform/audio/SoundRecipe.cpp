#include "platform/audio/SoundRecipe.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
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

// The correction that rounds off a jump of a wave over the sample on each side of it (the
// polynomial band-limited step): without it a square or saw wave's jumps fold harmonics above the
// Nyquist frequency back into the band, as a rough, inharmonic fizz. `t` is the phase since the
// jump, `dt` the phase a sample advances.
double BandLimitedStep(double t, double dt) {
    if (t < dt) {
        const double x = t / dt;
        return x + x - x * x - 1;
    }
    if (t > 1 - dt) {
        const double x = (t - 1) / dt;
        return x * x + x + x + 1;
    }
    return 0;
}

// One period over phase 0..1; every wave starts at 0 (no click at a note's start) and rises.
// `dt` is the phase step of one sample, for the band-limited jumps.
double Wave(SoundLayer::Wave w, double p, double dt) {
    const double half = p < 0.5 ? p + 0.5 : p - 0.5;  // the phase since the jump at 0.5
    switch (w) {
        case SoundLayer::Wave::Sine:
            return std::sin(2 * std::numbers::pi * p);
        case SoundLayer::Wave::Square:
            return (p < 0.5 ? 1 : -1) + BandLimitedStep(p, dt) - BandLimitedStep(half, dt);
        case SoundLayer::Wave::Triangle:
            return p < 0.25 ? 4 * p : (p < 0.75 ? 2 - 4 * p : 4 * p - 4);
        case SoundLayer::Wave::Saw:
            return (p < 0.5 ? 2 * p : 2 * p - 2) - BandLimitedStep(half, dt);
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

// One second-order section of a Butterworth filter (the usual biquad of audio cookbooks).
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    static Biquad Make(bool highpass, double cutoff, double q, int rate) {
        const double w = 2 * std::numbers::pi * cutoff / rate;
        const double c = std::cos(w), alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        Biquad f;
        f.b0 = (highpass ? (1 + c) : (1 - c)) / 2 / a0;
        f.b1 = (highpass ? -(1 + c) : (1 - c)) / a0;
        f.b2 = f.b0;
        f.a1 = -2 * c / a0;
        f.a2 = (1 - alpha) / a0;
        return f;
    }
    double Step(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

// The layer's filters, in the order the sound passes them. A cut-off at or above the Nyquist
// frequency leaves nothing to take away and is skipped.
std::vector<Biquad> Filters(const SoundLayer& l, int rate) {
    // A 24 dB slope is two sections whose Qs together make a fourth-order Butterworth.
    const std::vector<double> qs =
        l.slope == 24 ? std::vector<double>{0.5412, 1.3066} : std::vector<double>{std::numbers::sqrt2 / 2};
    std::vector<Biquad> out;
    for (auto [cutoff, high] : {std::pair{l.highpass, true}, std::pair{l.lowpass, false}})
        if (cutoff > 0 && cutoff < 0.49 * rate)
            for (double q : qs) out.push_back(Biquad::Make(high, cutoff, q, rate));
    return out;
}

// A filter rings on for a moment after its input ends: a note's filtered sound is let run this
// long past its span (within the clip), so it is not cut mid-swing.
constexpr double kFilterTail = 0.01;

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
    const std::vector<Biquad> filters = Filters(l, rate);
    const long total = static_cast<long>(out.size());
    for (const Span& s : spans) {
        const long first = std::lround((l.start + s.start) * rate);
        const long end = std::lround((l.start + s.start + s.length) * rate);
        const long last = std::min(total, filters.empty() ? end : end + std::lround(kFilterTail * rate));
        std::vector<Biquad> chain = filters;
        double phase = 0;
        for (long i = std::max(0L, first); i < last; ++i) {
            const double t = static_cast<double>(i - first) / rate;
            double v = 0;
            if (i < end) {
                if (l.type == SoundLayer::Type::Noise) {
                    v = 2.0 * noise.value() - 1.0;
                } else {
                    const double step = SweptFrequency(l.sweep, s.freq, s.endFreq, t / s.length) / rate;
                    v = Wave(l.wave, phase, std::min(step, 0.5));
                    phase += step;
                    phase -= std::floor(phase);
                }
                v *= Envelope(l.envelope, t, s.length);
                if (l.tremoloDepth > 0) {
                    const double u = static_cast<double>(i) / rate - l.start;
                    v *=
                        1 - l.tremoloDepth * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * l.tremoloRate * u));
                }
            }
            // Filtered after the envelope, so a quick attack does not bring back what the filter
            // takes away.
            for (Biquad& f : chain) v = f.Step(v);
            out[static_cast<size_t>(i)] += static_cast<float>(l.gain * v);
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
    const size_t count = static_cast<size_t>(std::lround(length * rate));
    // A loop renders its layers on past the end, by the cross-fade.
    const size_t overrun =
        loopCrossfade > 0 ? std::min(count, static_cast<size_t>(std::lround(loopCrossfade * rate))) : 0;
    std::vector<double> mix(count + overrun, 0.0);
    std::vector<float> layerOut(mix.size());
    for (size_t i = 0; i < layers.size(); ++i) {
        std::fill(layerOut.begin(), layerOut.end(), 0.f);
        RenderLayer(layers[i], i, seed, rate, static_cast<double>(mix.size()) / rate, layerOut);
        for (size_t k = 0; k < mix.size(); ++k) mix[k] += layerOut[k];
    }
    // The overrun fades into the start as the start fades in: at the first sample only the
    // overrun sounds, which is what follows the last sample, so the end runs on into the start.
    // Equal power, as the layers' noise is uncorrelated between the two ends.
    for (size_t k = 0; k < overrun; ++k) {
        const double w = std::numbers::pi / 2 * static_cast<double>(k) / static_cast<double>(overrun);
        mix[k] = mix[k] * std::sin(w) + mix[count + k] * std::cos(w);
    }
    mix.resize(count);
    double scale = gain;
    if (peak > 0) {
        double top = 0;
        for (double v : mix) top = std::max(top, std::fabs(v));
        scale = top > 0 ? peak / top : 0;
    }
    std::vector<float> out(count);
    for (size_t k = 0; k < count; ++k) out[k] = static_cast<float>(std::clamp(mix[k] * scale, -1.0, 1.0));
    return out;
}

std::shared_ptr<AudioClip> SoundRecipe::Render() const {
    return AudioClip::Create(name, RenderSamples(), sampleRate > 0 ? sampleRate : 44100);
}

std::string SoundRecipe::SamplesKey() const {
    std::string key = name + ":" + std::to_string(sampleRate) + ":" + std::to_string(seed);
    char buf[40];
    auto num = [&](double v) {
        std::snprintf(buf, sizeof buf, ":%a", v);
        key += buf;
    };
    for (double v : {duration, gain, peak, loopCrossfade}) num(v);
    for (const SoundLayer& l : layers) {
        key += "|" + std::to_string(int(l.type)) + std::to_string(int(l.wave)) +
               std::to_string(int(l.sweep)) + std::to_string(l.slope);
        for (double v :
             {l.freq, l.endFreq, l.lowpass, l.highpass, l.tremoloRate, l.tremoloDepth, l.gain, l.start,
              l.length, l.envelope.attack, l.envelope.decay, l.envelope.sustain, l.envelope.release})
            num(v);
        for (const SoundNote& n : l.notes)
            for (double v : {n.freq, n.endFreq, n.start, n.length}) num(v);
    }
    return key;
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
