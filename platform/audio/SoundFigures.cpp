/*
 * Measures a sound directly from its samples for levels and steps, and through a Fourier transform
 * for how its energy spreads over frequency. Of gathers the figures and gets the share above 8 kHz
 * from ShareAbove, which is ShareBetween without an upper limit. Empty input or a rate of 0 or
 * less yields zeros. Levels stay linear until ToString converts them to decibels.
 */
#include "platform/audio/SoundFigures.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <limits>
#include <numbers>

namespace engine {

namespace {

// The power of each frequency bin from 0 to the Nyquist frequency, the sound zero-padded to a
// power of two (an iterative radix-2 transform).
std::vector<double> PowerSpectrum(const std::vector<float>& samples) {
    size_t n = 1;
    while (n < samples.size()) n <<= 1;
    std::vector<std::complex<double>> x(n);
    for (size_t i = 0; i < samples.size(); ++i) x[i] = samples[i];
    // Puts the input in bit-reversed order, with j counting up in mirrored bits: for n = 8, i = 1,
    // 2, 3 give j = 4, 2, 6. Swapping only when i < j keeps a pair from being swapped back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
    // Each round joins neighbouring transforms of len / 2 points into one of len, which relies on
    // the reordering above.
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1;
            for (size_t k = 0; k < len / 2; ++k, w *= step) {
                const std::complex<double> u = x[i + k], v = x[i + k + len / 2] * w;
                x[i + k] = u + v;
                x[i + k + len / 2] = u - v;
            }
        }
    }
    // Real input has a mirrored spectrum, so the bins past n / 2 add nothing new.
    std::vector<double> power(n / 2 + 1);
    for (size_t k = 0; k < power.size(); ++k) power[k] = std::norm(x[k]);
    return power;
}

}  // namespace

double SoundFigures::ShareBetween(const std::vector<float>& samples, int sampleRate, double low,
                                  double high) {
    if (samples.empty() || sampleRate <= 0) return 0;
    const std::vector<double> power = PowerSpectrum(samples);
    // The last bin lies at half the sample rate: 1000 samples at 44100 Hz pad to 1024, giving 513
    // bins about 43 Hz apart.
    const double binHz = sampleRate / 2.0 / static_cast<double>(power.size() - 1);
    double total = 0, inside = 0;
    for (size_t k = 0; k < power.size(); ++k) {
        total += power[k];
        const double f = static_cast<double>(k) * binHz;
        // Excluding low but including high means adjoining bands never count a bin twice.
        if (f > low && f <= high) inside += power[k];
    }
    return total > 0 ? inside / total : 0;
}

double SoundFigures::ShareAbove(const std::vector<float>& samples, int sampleRate, double hz) {
    return ShareBetween(samples, sampleRate, hz, std::numeric_limits<double>::infinity());
}

double SoundFigures::Decibels(double level) {
    return level > 0 ? 20 * std::log10(level) : -std::numeric_limits<double>::infinity();
}

SoundFigures SoundFigures::Of(const std::vector<float>& samples, int sampleRate) {
    SoundFigures f;
    if (samples.empty() || sampleRate <= 0) return f;
    f.seconds = static_cast<double>(samples.size()) / sampleRate;
    double energy = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        const double v = samples[i];
        f.peak = std::max(f.peak, std::fabs(v));
        energy += v * v;
        if (i) f.largestStep = std::max(f.largestStep, std::fabs(v - samples[i - 1]));
    }
    f.rms = std::sqrt(energy / static_cast<double>(samples.size()));
    f.above8k = ShareAbove(samples, sampleRate, 8000);
    f.first = samples.front();
    f.last = samples.back();
    return f;
}

std::string SoundFigures::ToString() const {
    char text[128];
    std::snprintf(text, sizeof text, "%.3f s, peak %.1f dBFS, RMS %.1f dBFS, %.1f %% above 8 kHz", seconds,
                  Decibels(peak), Decibels(rms), above8k * 100);
    return text;
}

}  // namespace engine
