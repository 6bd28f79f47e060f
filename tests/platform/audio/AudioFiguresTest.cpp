/*
 * Checks the measurements taken from sample data and the reading and writing of WAV files. The
 * first test feeds SoundFigures signals whose level and spectrum can be worked out by hand; the
 * second writes a file and reads it back, then builds files byte by byte to try an unfinished
 * header and a wrong format.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/audio/SoundFigures.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Random.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

// Adds up the partials, each given as frequency and amplitude and each starting at phase zero, so
// the first sample is 0.
std::vector<float> Sines(std::initializer_list<std::pair<double, double>> partials, double seconds) {
    std::vector<float> s(static_cast<size_t>(seconds * 44100));
    for (size_t i = 0; i < s.size(); ++i)
        for (auto [hz, amplitude] : partials)
            s[i] += static_cast<float>(amplitude *
                                       std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / 44100));
    return s;
}

TEST(AudioFigures, LevelsAndTheShareOfEnergyAboveAFrequency) {
    const SoundFigures sine = SoundFigures::Of(Sines({{440, 0.5}}, 0.5), 44100);
    EXPECT_NEAR(sine.seconds, 0.5, 1e-4);
    EXPECT_NEAR(sine.peak, 0.5, 1e-3);
    // The RMS of a sine is its amplitude over the square root of two, here about 0.354.
    EXPECT_NEAR(sine.rms, 0.5 / std::numbers::sqrt2, 1e-3);
    EXPECT_NEAR(SoundFigures::Decibels(sine.peak), -6.02, 0.01);
    // A sine is steepest where it crosses zero: 0.5 * 2 pi * 440 / 44100, about 0.031 between
    // neighbouring samples.
    EXPECT_NEAR(sine.largestStep, 0.5 * 2 * std::numbers::pi * 440 / 44100, 1e-4);
    EXPECT_EQ(sine.first, 0);
    EXPECT_LT(sine.above8k, 1e-4);

    // 1 kHz at 1 and 12 kHz at 0.5: a fifth of the energy lies above 8 kHz.
    EXPECT_NEAR(SoundFigures::Of(Sines({{1000, 1}, {12000, 0.5}}, 0.5), 44100).above8k, 0.2, 0.005);
    // Of three equally strong partials only the one at 2 kHz lies between 1 and 5 kHz, hence a
    // third.
    EXPECT_NEAR(SoundFigures::ShareBetween(Sines({{300, 1}, {2000, 1}, {6000, 1}}, 0.5), 44100, 1000, 5000),
                1.0 / 3, 0.005);
    // White noise spreads evenly up to 22.05 kHz.
    RandomGenerator random(5);
    std::vector<float> noise(44100);
    for (float& v : noise) v = static_cast<float>(2 * random.value() - 1);
    // The band from 8 to 22.05 kHz is 14.05 kHz wide, about 0.64 of the whole. The tolerance is
    // wider because the noise is random.
    EXPECT_NEAR(SoundFigures::ShareAbove(noise, 44100, 8000), 14050.0 / 22050, 0.02);
    EXPECT_EQ(SoundFigures::Of({}, 44100).peak, 0);
}

TEST(AudioFigures, WavFilesRoundTripAndRecordingsReadAsFloat) {
    testsupport::TempDir dir;
    WavFile out;
    out.channels = 2;
    out.sampleRate = 22050;
    // Six interleaved values make three stereo frames, so channel 1 holds the values at indexes 1,
    // 3 and 5.
    out.samples = {0.f, 0.5f, -0.5f, 1.f, -1.f, 0.25f};
    ASSERT_TRUE(out.Write(dir.file("a.wav")));
    std::string error;
    auto in = WavFile::Read(dir.file("a.wav"), &error);
    ASSERT_TRUE(in) << error;
    EXPECT_EQ(in->channels, 2);
    EXPECT_EQ(in->sampleRate, 22050);
    ASSERT_EQ(in->samples.size(), out.samples.size());
    // The tolerance is just over one 16-bit step, 1/32768, which leaves room for rounding.
    for (size_t i = 0; i < out.samples.size(); ++i) EXPECT_NEAR(in->samples[i], out.samples[i], 1.0 / 32000);
    EXPECT_EQ(in->Channel(1), (std::vector<float>{in->samples[1], in->samples[3], in->samples[5]}));

    // A float recording, as the wave output writes it, whose header was never finished (the data
    // chunk claims more than there is): the samples that are there.
    auto le = [](uint32_t v, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
        return s;
    };
    // Format tag 3 means float samples: one channel, 48000 frames of 4 bytes, thus 192000 bytes a
    // second. The data chunk claims 0xFFFFFF bytes, but only 8 follow.
    std::string file = "RIFF" + le(0, 4) + "WAVEfmt " + le(16, 4) + le(3, 2) + le(1, 2) + le(48000, 4) +
                       le(192000, 4) + le(4, 2) + le(32, 2) + "data" + le(0xFFFFFF, 4);
    for (float v : {0.125f, -1.5f}) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        file += le(bits, 4);
    }
    testsupport::WriteText(dir.file("rec.wav"), file);
    auto rec = WavFile::Read(dir.file("rec.wav"), &error);
    ASSERT_TRUE(rec) << error;
    EXPECT_EQ(rec->sampleRate, 48000);
    EXPECT_EQ(rec->samples, (std::vector<float>{0.125f, -1.5f}));  // over full scale, as recorded

    // Starts like any RIFF file but names the form AVI instead of WAVE, so checking the first four
    // bytes alone would not catch it.
    testsupport::WriteText(dir.file("bad.wav"), "RIFF0000AVI LIST");
    EXPECT_FALSE(WavFile::Read(dir.file("bad.wav"), &error));
    EXPECT_NE(error.find("not a WAV file"), std::string::npos) << error;
    EXPECT_FALSE(out.Write(dir.file("no/such/dir/a.wav"), &error));
}

}  // namespace
