#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundFigures.h"
#include "platform/audio/SoundRecipe.h"

using namespace engine;

namespace {

// Frequency from the upward zero crossings between `from` and `to` seconds, each crossing placed
// between its two samples by linear interpolation.
double MeasureFrequency(const std::vector<float>& s, int rate, double from, double to) {
    size_t a = static_cast<size_t>(from * rate), b = std::min(s.size(), static_cast<size_t>(to * rate));
    double first = -1, last = -1;
    int crossings = 0;
    for (size_t i = std::max<size_t>(a, 1); i < b; ++i) {
        if (s[i - 1] < 0 && s[i] >= 0) {
            double t = (static_cast<double>(i) - 1 + s[i - 1] / (s[i - 1] - s[i])) / rate;
            if (first < 0) first = t;
            last = t;
            ++crossings;
        }
    }
    return crossings > 1 ? (crossings - 1) / (last - first) : 0;
}

double Peak(const std::vector<float>& s, int rate, double from, double to) {
    float p = 0;
    for (size_t i = static_cast<size_t>(from * rate); i < std::min(s.size(), static_cast<size_t>(to * rate));
         ++i)
        p = std::max(p, std::fabs(s[i]));
    return p;
}

SoundRecipe Parse(const std::string& json) {
    std::string error;
    auto r = ParseSoundRecipe(json, &error);
    EXPECT_TRUE(r) << error;
    return r.value_or(SoundRecipe{});
}

TEST(AudioRecipe, ToneRendersTheDurationAndFrequencyItDescribes) {
    struct Case {
        const char* wave;
        double freq, seconds;
        int rate;
    };
    for (Case c : {Case{"sine", 440, 0.5, 44100}, Case{"square", 220, 0.25, 44100},
                   Case{"triangle", 1000, 0.3, 22050}, Case{"saw", 330, 0.4, 48000}}) {
        SCOPED_TRACE(c.wave);
        SoundRecipe r = Parse(R"({"sampleRate": )" + std::to_string(c.rate) + R"(, "layers": [{"wave": ")" +
                              c.wave + R"(", "freq": )" + std::to_string(c.freq) + R"(, "length": )" +
                              std::to_string(c.seconds) + "}]}");
        auto clip = r.Render();
        EXPECT_EQ(clip->sampleRate(), c.rate);
        EXPECT_NEAR(clip->length(), c.seconds, 1.0 / c.rate);
        EXPECT_NEAR(MeasureFrequency(clip->samples(), c.rate, 0, c.seconds), c.freq, c.freq * 0.005);
        EXPECT_GT(Peak(clip->samples(), c.rate, 0.1, 0.2), 0.9);
    }
}

TEST(AudioRecipe, SweepFollowsItsCurveAndNotesPlayInSequence) {
    // 200 Hz to 800 Hz in 1 s: half way a linear sweep is at 500 Hz, an exponential one at 400 Hz.
    for (auto [sweep, mid] : {std::pair{"linear", 500.0}, std::pair{"exp", 400.0}}) {
        SCOPED_TRACE(sweep);
        auto s = Parse(std::string(R"({"layers": [{"freq": 200, "endFreq": 800, "sweep": ")") + sweep +
                       R"(", "length": 1}]})")
                     .RenderSamples();
        EXPECT_NEAR(MeasureFrequency(s, 44100, 0.0, 0.02), 200, 10);
        EXPECT_NEAR(MeasureFrequency(s, 44100, 0.48, 0.52), mid, mid * 0.02);
        EXPECT_NEAR(MeasureFrequency(s, 44100, 0.97, 1.0), 800, 25);
    }

    // A rising jingle: four notes of 0.1 s, the last held for 0.3 s.
    auto clip = Parse(R"({"name": "Win", "layers": [{"wave": "triangle", "noteLength": 0.1,
        "notes": [{"note": "C5"}, {"note": "E5"}, {"note": "G5"}, {"note": "C6", "length": 0.3}]}]})")
                    .Render();
    EXPECT_EQ(clip->name(), "Win");
    EXPECT_NEAR(clip->length(), 0.6, 1e-4);
    const double expected[] = {523.25, 659.26, 783.99, 1046.5};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(MeasureFrequency(clip->samples(), 44100, i * 0.1 + 0.01, i * 0.1 + 0.09), expected[i], 5)
            << i;
}

TEST(AudioRecipe, EnvelopeShapesEachLayer) {
    auto s = Parse(R"({"duration": 1, "layers": [{"freq": 500, "length": 1,
        "envelope": {"attack": 0.1, "decay": 0.1, "sustain": 0.5, "release": 0.2}}]})")
                 .RenderSamples();
    EXPECT_LT(Peak(s, 44100, 0, 0.01), 0.11);               // rising
    EXPECT_NEAR(Peak(s, 44100, 0.09, 0.11), 1.0, 0.02);     // top of the attack
    EXPECT_NEAR(Peak(s, 44100, 0.3, 0.7), 0.5, 0.01);       // sustain
    EXPECT_NEAR(Peak(s, 44100, 0.895, 0.905), 0.25, 0.02);  // half way through the release
    EXPECT_LT(Peak(s, 44100, 0.995, 1.0), 0.02);            // faded out
}

TEST(AudioRecipe, NoiseIsRepeatableAndTheLowPassDarkensIt) {
    const std::string white = R"({"seed": 3, "layers": [{"type": "noise", "length": 0.5}]})";
    auto a = Parse(white).RenderSamples();
    EXPECT_EQ(a, Parse(white).RenderSamples());
    EXPECT_NE(a, Parse(R"({"seed": 4, "layers": [{"type": "noise", "length": 0.5}]})").RenderSamples());
    auto dark =
        Parse(R"({"seed": 3, "layers": [{"type": "noise", "lowpass": 400, "length": 0.5}]})").RenderSamples();
    auto crossingsPerSecond = [](const std::vector<float>& s) {
        int n = 0;
        for (size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
        return n / 0.5;
    };
    // White noise changes sign about every other sample; low-passed at 400 Hz, a few hundred
    // times a second.
    EXPECT_GT(crossingsPerSecond(a), 15000);
    EXPECT_LT(crossingsPerSecond(dark), 3000);
    EXPECT_TRUE(std::all_of(a.begin(), a.end(), [](float v) { return v >= -1 && v <= 1; }));
}

TEST(AudioRecipe, FiltersKeepALayerToItsBandAndTheSteeperSlopeCutsMore) {
    using F = SoundFigures;
    // White noise through a band of 2-4 kHz: most of its energy stays there, more with 24 dB.
    double outside[2];
    for (int slope : {12, 24}) {
        auto s = Parse(R"({"layers": [{"type": "noise", "highpass": 2000, "lowpass": 4000, "slope": )" +
                       std::to_string(slope) + R"(, "length": 0.5}]})")
                     .RenderSamples();
        outside[slope == 24] = 1 - F::ShareBetween(s, 44100, 1500, 5500);
        EXPECT_GT(F::ShareBetween(s, 44100, 1500, 5500), 0.75) << slope;
    }
    EXPECT_LT(outside[1], outside[0] / 2);
    // A tone two octaves over a 24 dB low-pass is all but gone (-48 dB); the filters apply to
    // tones as to noise.
    auto tone =
        Parse(R"({"layers": [{"freq": 4000, "lowpass": 1000, "slope": 24, "length": 0.3}]})").RenderSamples();
    EXPECT_LT(Peak(tone, 44100, 0.05, 0.3), 0.01);
    auto low = Parse(R"({"layers": [{"freq": 100, "highpass": 1600, "length": 0.3}]})").RenderSamples();
    EXPECT_LT(Peak(low, 44100, 0.05, 0.3), 0.01);  // four octaves under a 12 dB high-pass
}

TEST(AudioRecipe, PeakTremoloAndLoopCrossfadeShapeTheMix) {
    // "peak" scales the whole mix to its largest sample, whatever the layers' gains.
    auto loud =
        Parse(R"({"peak": 0.5, "layers": [{"type": "noise", "gain": 7, "length": 0.2}]})").RenderSamples();
    EXPECT_FLOAT_EQ(Peak(loud, 44100, 0, 0.2), 0.5f);

    // The tremolo dips the level by its depth at its rate: at 10 Hz and 0.5, half way at 0.05 s.
    auto wobble =
        Parse(R"({"layers": [{"freq": 1000, "length": 0.2, "tremolo": {"rate": 10, "depth": 0.5}}]})")
            .RenderSamples();
    EXPECT_NEAR(Peak(wobble, 44100, 0.045, 0.055), 0.5, 0.02);
    EXPECT_NEAR(Peak(wobble, 44100, 0.095, 0.105), 1.0, 0.02);

    // A tone that does not fit its length a whole number of times jumps where its loop wraps; the
    // cross-fade carries the end on into the start, as from one sample to the next.
    auto seam = [](const std::vector<float>& s) { return std::fabs(s.back() - s.front()); };
    const double step = 2 * std::numbers::pi * 440 / 44100;  // a sine's largest step
    auto cut =
        Parse(R"({"duration": 0.1013, "layers": [{"freq": 440, "envelope": {"attack": 0, "release": 0}}]})")
            .RenderSamples();
    EXPECT_GT(seam(cut), 5 * step);
    auto joined = Parse(R"({"duration": 0.1013, "loopCrossfade": 0.02,
        "layers": [{"freq": 440, "envelope": {"attack": 0, "release": 0}}]})")
                      .RenderSamples();
    EXPECT_EQ(joined.size(), cut.size());
    EXPECT_LT(seam(joined), 1.05 * step);
}

TEST(AudioRecipe, DocumentedExampleAndRecipeSetsParse) {
    // The example of the header, as a designer would write it.
    auto example = Parse(R"({
        "name": "LvlComplete", "duration": 0.9, "sampleRate": 44100, "gain": 0.8, "seed": 7,
        "layers": [
          { "type": "tone", "wave": "square", "freq": 880, "endFreq": 440, "sweep": "exp", "gain": 0.5,
            "start": 0.0, "length": 0.2,
            "envelope": { "attack": 0.005, "decay": 0.05, "sustain": 0.6, "release": 0.08 } },
          { "type": "noise", "lowpass": 1200, "length": 0.1,
            "envelope": { "attack": 0, "decay": 0.1, "sustain": 0, "release": 0 } },
          { "wave": "triangle", "noteLength": 0.12,
            "notes": [ { "note": "C5" }, { "note": "E5" }, { "note": "G5" }, { "freq": 1046.5, "length": 0.4 } ] }
        ]})");
    EXPECT_EQ(example.layers.size(), 3u);
    EXPECT_NEAR(example.Render()->length(), 0.9, 1e-4);
    EXPECT_FLOAT_EQ(example.volume, 1.f);  // played as it is, once, and cut when stopped
    EXPECT_FALSE(example.loop);
    EXPECT_EQ(example.stopFade, 0.f);

    // How it is played, and bursts of noise that need no frequency.
    auto roar = Parse(R"({"duration": 1, "volume": 0.6, "loop": true, "stopFade": 0.12, "layers": [
        {"type": "noise", "noteLength": 0.01, "notes": [{"start": 0}, {"start": 0.5}]}]})");
    EXPECT_FLOAT_EQ(roar.volume, 0.6f);
    EXPECT_TRUE(roar.loop);
    EXPECT_FLOAT_EQ(roar.stopFade, 0.12f);
    EXPECT_GT(Peak(roar.RenderSamples(), 44100, 0.5, 0.51), 0.1);

    std::string error;
    auto set = ParseSoundRecipes(R"({"Ball2": {"layers": [{"length": 0.1}]},
                                     "Ball1": {"layers": [{"length": 0.2}]}})",
                                 &error);
    ASSERT_TRUE(set) << error;
    ASSERT_EQ(set->size(), 2u);
    EXPECT_EQ((*set)[0].name, "Ball2");  // in the file's order, named by key
    EXPECT_EQ((*set)[1].name, "Ball1");
    EXPECT_NEAR((*set)[1].RenderedDuration(), 0.2, 1e-9);
}

TEST(AudioRecipe, FaultyRecipesAreRefusedNamingTheField) {
    struct Case {
        const char* json;
        const char* mentions;
    };
    for (Case c : {Case{R"({"layers": [{"length": 0.1, "envelope": {"atack": 0.1}}]})", "layers[0].envelope"},
                   Case{R"({"layers": [{"wave": "pulse", "length": 0.1}]})", "layers[0].wave"},
                   Case{R"({"layers": [{"length": -1}]})", "layers[0].length"},
                   Case{R"({"layers": [{"freq": 440}]})", "needs a \"length\""},
                   Case{R"({"layers": [{"notes": [{"note": "H2"}]}]})", "notes[0].note"},
                   Case{R"({"duration": 1000, "layers": []})", "recipe.duration"},
                   Case{R"({"gain": 1})", "recipe.layers"}, Case{R"({"layers": [ )", "parse"},
                   Case{R"({"gain": 1, "peak": 0.5, "layers": [{"length": 0.1}]})", "not both"},
                   Case{R"({"layers": [{"length": 0.1, "slope": 18}]})", "layers[0].slope"},
                   Case{R"({"loop": "yes", "layers": [{"length": 0.1}]})", "recipe.loop"},
                   Case{R"({"layers": [{"length": 0.1, "tremolo": {"depth": 2}}]})", "tremolo.depth"},
                   Case{R"({"layers": [{"notes": [{"start": 0}]}]})", "needs \"note\" or \"freq\""}}) {
        std::string error;
        EXPECT_FALSE(ParseSoundRecipe(c.json, &error)) << c.json;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST(AudioRecipe, NoteNamesGiveEqualTemperedFrequencies) {
    EXPECT_DOUBLE_EQ(*NoteFrequency("A4"), 440.0);
    EXPECT_NEAR(*NoteFrequency("C4"), 261.63, 0.01);
    EXPECT_DOUBLE_EQ(*NoteFrequency("C#5"), *NoteFrequency("Db5"));
    EXPECT_DOUBLE_EQ(*NoteFrequency("A5"), 880.0);
    EXPECT_FALSE(NoteFrequency("H2"));
    EXPECT_FALSE(NoteFrequency("A"));
    EXPECT_FALSE(NoteFrequency("A4x"));
}

}  // namespace
