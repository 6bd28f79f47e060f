#include "feedback/SoundHolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "feedback/SoundsSystemManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundFigures.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "tests/support/TempDir.h"

using engine::AudioSource;
using engine::SceneObject;
using spindle::BuildSoundHolder;
using spindle::SoundsSystemManager;

namespace {

struct ClipExpectation {
    const char* name;
    double seconds;
    bool loop;
};
// The game's clips with the lengths their recipes are made for: the seven the game's parts ask
// for, then the crash, the button click, the coin tick, the star chime and the purchase.
constexpr ClipExpectation kClips[] = {
    {"Ball1", 0.2, false},       {"Ball2", 0.3, false},   {"Ball_UpDown", 0.08, false},
    {"LvlComplete", 2.4, false}, {"LvlFail", 0.9, false}, {"ShootingOn", 0.45, false},
    {"ShootingMode", 2.0, true}, {"Crash", 1.75, false},  {"Click", 0.04, false},
    {"Coin", 0.16, false},       {"Star", 0.6, false},    {"Purchase", 0.9, false},
};

struct FeedbackSoundHolder : ::testing::Test {
    engine::Engine engine{engine::EngineConfig{0.01, 1}};
    engine::AudioSystem& audio = engine::AudioSystem::Install(engine, false);
    void SetUp() override { SoundsSystemManager::isSoundOff = false; }
};

TEST_F(FeedbackSoundHolder, BuildsOneRegisteredSourcePerRecipe) {
    SceneObject* scene = SceneObject::Create("Play");
    SceneObject* holder = BuildSoundHolder(scene);
    ASSERT_EQ(holder->parent(), scene);
    EXPECT_EQ(holder->name(), "Sounds");
    ASSERT_NE(holder->GetComponent<SoundsSystemManager>(), nullptr);
    ASSERT_EQ(holder->childCount(), std::size(kClips));
    engine.Frame();

    for (size_t i = 0; i < std::size(kClips); ++i) {
        const ClipExpectation& want = kClips[i];
        SCOPED_TRACE(want.name);
        SceneObject* child = holder->GetChild(i);
        EXPECT_EQ(child->name(), want.name);
        auto* source = child->GetComponent<AudioSource>();
        ASSERT_NE(source, nullptr);
        ASSERT_NE(source->clip(), nullptr);
        EXPECT_EQ(source->clip()->name(), want.name);
        EXPECT_NEAR(source->clip()->length(), want.seconds, 1e-3);
        EXPECT_EQ(source->loop(), want.loop);
        // Only the roar is stopped while it sounds: it fades, the others never need to.
        EXPECT_EQ(source->stopFade() > 0, want.loop);
        EXPECT_LE(source->stopFade(), 0.15f);
        EXPECT_EQ(source->pitch(), 1.f);
        EXPECT_GT(source->volume(), 0.2f);
        EXPECT_LE(source->volume(), 1.f);
        EXPECT_EQ(SoundsSystemManager::soundClips[want.name].get(), source);
    }
    ASSERT_TRUE(SoundsSystemManager::IsPlay("ShootingMode", 0));
    engine.RunFor(5);
    EXPECT_TRUE(holder->Find("ShootingMode")->GetComponent<AudioSource>()->isPlaying());  // loops on
}

// A clip as the player hears it: its samples at the source's volume.
struct Heard {
    std::vector<float> samples;
    int rate = 44100;
    bool loop = false;

    explicit Heard(SceneObject* holder, const char* name) {
        const auto* source = holder->Find(name)->GetComponent<AudioSource>();
        samples = source->clip()->samples();
        rate = source->clip()->sampleRate();
        loop = source->loop();
        for (float& s : samples) s *= source->volume();
    }
    // `seconds` of it from `from` on.
    std::vector<float> Span(double from, double seconds) const {
        const size_t a = std::min(samples.size(), static_cast<size_t>(from * rate));
        const size_t b = std::min(samples.size(), a + static_cast<size_t>(seconds * rate));
        return {samples.begin() + static_cast<long>(a), samples.begin() + static_cast<long>(b)};
    }
    // Played at `pitch`: read that much faster, as the output does.
    std::vector<float> AtPitch(double pitch) const {
        std::vector<float> out;
        for (double at = 0; at + 1 < static_cast<double>(samples.size()); at += pitch) {
            const auto i = static_cast<size_t>(at);
            const double f = at - static_cast<double>(i);
            out.push_back(static_cast<float>(samples[i] * (1 - f) + samples[i + 1] * f));
        }
        return out;
    }
};

double Rms(const std::vector<float>& s) {
    return engine::SoundFigures::Of(s, 44100).rms;
}

// Every clip's figures as heard: under full scale with the loudest at about -1 dBFS, no hiss
// (at most 5 % of the energy above 8 kHz), starting and ending at rest (no click), and the roar's
// end running into its start without a jump.
TEST_F(FeedbackSoundHolder, EveryClipIsBandLimitedUnderFullScaleAndStartsAndEndsAtRest) {
    SceneObject* holder = BuildSoundHolder(nullptr);
    double loudest = 0;
    for (const ClipExpectation& want : kClips) {
        SCOPED_TRACE(want.name);
        const Heard clip(holder, want.name);
        const engine::SoundFigures f = engine::SoundFigures::Of(clip.samples, clip.rate);
        SCOPED_TRACE(f.ToString());
        EXPECT_NEAR(f.seconds, want.seconds, 1e-3);
        EXPECT_LE(f.peak, 0.9);
        EXPECT_GT(f.peak, 0.2);
        loudest = std::max(loudest, f.peak);
        EXPECT_LE(f.above8k, 0.05);
        if (want.loop) {
            // Round the seam the sound goes on as it does anywhere else: no jump beyond its usual
            // steps, and no dip in its level on either side.
            double steps = 0;
            for (size_t i = 1; i < clip.samples.size(); ++i)
                steps += std::pow(clip.samples[i] - clip.samples[i - 1], 2);
            EXPECT_LT(std::fabs(f.last - f.first),
                      3 * std::sqrt(steps / static_cast<double>(clip.samples.size())));
            EXPECT_GT(Rms(clip.Span(0, 0.005)), 0.8 * f.rms);
            EXPECT_GT(Rms(clip.Span(f.seconds - 0.005, 0.005)), 0.8 * f.rms);
        } else {
            EXPECT_LT(std::fabs(f.first), 0.01);
            EXPECT_LT(std::fabs(f.last), 0.01);
        }
    }
    EXPECT_NEAR(engine::SoundFigures::Decibels(loudest), -1, 0.2);
}

// How the sounds stand to each other in the mix.
TEST_F(FeedbackSoundHolder, TheSmashKeepsItsWeightTheCrashAndTheWinStandOutAndTheRoarCarries) {
    SceneObject* holder = BuildSoundHolder(nullptr);
    using engine::SoundFigures;
    const Heard smash(holder, "Ball1"), crash(holder, "Crash"), win(holder, "LvlComplete"),
        fail(holder, "LvlFail"), roar(holder, "ShootingMode");

    // The smash: a crunch in the 1-5 kHz band over a low body, and still both at the top of a long
    // streak (pitch 3): the body under 500 Hz, and no more hiss than a little above 8 kHz.
    const double crunch = SoundFigures::ShareBetween(smash.samples, 44100, 1000, 5000);
    EXPECT_GT(crunch, 0.15);
    EXPECT_GT(crunch, 4 * SoundFigures::ShareBetween(smash.samples, 44100, 5000, 22050));
    EXPECT_GT(SoundFigures::ShareBetween(smash.samples, 44100, 0, 500), 0.3);
    const std::vector<float> high = smash.AtPitch(3);
    EXPECT_GT(SoundFigures::ShareBetween(high, 44100, 0, 500), 0.2);
    EXPECT_LT(SoundFigures::ShareAbove(high, 44100, 8000), 0.1);

    // The crash's impact is louder than a smash; its tail carries on until the fail jingle comes,
    // 1.5 s after it, with no stretch of silence.
    EXPECT_GT(SoundFigures::Decibels(Rms(crash.Span(0, 0.1))),
              SoundFigures::Decibels(Rms(smash.Span(0, 0.1))) + 3);
    for (double t = 0; t < 1.5; t += 0.1)
        EXPECT_GT(SoundFigures::Decibels(Rms(crash.Span(t, 0.1))), -40) << t;

    // The win is a fanfare of 2-3 s, louder than the fail.
    EXPECT_GE(win.samples.size(), 2u * 44100);
    EXPECT_LE(win.samples.size(), 3u * 44100);
    EXPECT_GT(SoundFigures::Decibels(Rms(win.samples)), SoundFigures::Decibels(Rms(fail.samples)) + 1);

    // The roar lies mostly in the mid-range a phone's speaker plays, at a level that reads over a
    // streak of smashes there (one every 50 ms).
    EXPECT_GT(SoundFigures::ShareBetween(roar.samples, 44100, 500, 4000), 0.5);
    const double smashMid =
        Rms(smash.samples) * std::sqrt(SoundFigures::ShareBetween(smash.samples, 44100, 500, 4000));
    const double roarMid =
        Rms(roar.samples) * std::sqrt(SoundFigures::ShareBetween(roar.samples, 44100, 500, 4000));
    EXPECT_GT(SoundFigures::Decibels(roarMid), SoundFigures::Decibels(smashMid * 2) - 3);
}

// The data directory of a test, holding its own sounds.json.
struct ResourcesIn {
    testsupport::TempDir dir;
    std::string saved;
    bool had = false;
    explicit ResourcesIn(const char* soundsJson) {
        if (const char* v = std::getenv("SPINDLE_CRASH_RESOURCES")) had = true, saved = v;
        if (soundsJson) std::ofstream(dir.file("sounds.json")) << soundsJson;
        setenv("SPINDLE_CRASH_RESOURCES", dir.path().c_str(), 1);
    }
    ~ResourcesIn() {
        if (had)
            setenv("SPINDLE_CRASH_RESOURCES", saved.c_str(), 1);
        else
            unsetenv("SPINDLE_CRASH_RESOURCES");
    }
};

TEST_F(FeedbackSoundHolder, AMissingOrFaultyRecipeFileLeavesASilentHolderAndOneError) {
    struct Case {
        const char* file;
        const char* says;
    };
    for (Case c : {Case{nullptr, "sounds.json cannot be read"},
                   Case{R"({"Ball1": {"layers": [{"lenght": 0.1}]}})", "unknown field \"lenght\""},
                   Case{"{ not json", "sound recipe"}}) {
        SCOPED_TRACE(c.says);
        ResourcesIn resources(c.file);
        engine::LogCapture log;
        SceneObject* holder = BuildSoundHolder(nullptr);
        EXPECT_EQ(log.CountType(engine::LogType::Error), 1u);
        EXPECT_TRUE(log.Contains(c.says));
        EXPECT_EQ(holder->childCount(), 0u);
        EXPECT_NE(holder->GetComponent<SoundsSystemManager>(), nullptr);
        engine::Destroy(holder);
        engine.Frame();
    }
}

}  // namespace
