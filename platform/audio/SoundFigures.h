#pragma once
// What a sound measures: its length, its peak and RMS levels, how much of its energy lies above a
// frequency, and how it starts and ends. The game's sounds are held to these figures (a clip must
// not start or end with a jump, the smash must not hiss), and the sound writer prints them.

#include <string>
#include <vector>

namespace engine {

struct SoundFigures {
    double seconds = 0;
    double peak = 0;         // largest sample, 0..1
    double rms = 0;          // over the whole sound
    double above8k = 0;      // share of the energy above 8 kHz, 0..1
    double first = 0;        // the first and last samples, which a sound that starts and ends at
    double last = 0;         //   rest has near 0
    double largestStep = 0;  // largest change from one sample to the next: a click stands out

    static SoundFigures Of(const std::vector<float>& samples, int sampleRate);
    // "0.200 s, peak -1.0 dBFS, RMS -15.2 dBFS, 0.8 % above 8 kHz".
    std::string ToString() const;

    // The share of the energy of `samples` above `hz`, from their spectrum (0 for silence).
    static double ShareAbove(const std::vector<float>& samples, int sampleRate, double hz);
    // The share of the energy between `low` and `high` Hz.
    static double ShareBetween(const std::vector<float>& samples, int sampleRate, double low, double high);
    // A level in dB of full scale; -inf for 0.
    static double Decibels(double level);
};

}  // namespace engine
