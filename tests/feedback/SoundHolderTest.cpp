#include "feedback/SoundHolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "feedback/SoundsSystemManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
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
// The seven clips of the game with the lengths their recipes are made for.
constexpr ClipExpectation kClips[] = {
    {"Ball1", 0.12, false},      {"Ball2", 0.3, false},   {"Ball_UpDown", 0.08, false},
    {"LvlComplete", 1.0, false}, {"LvlFail", 0.8, false}, {"ShootingOn", 0.3, false},
    {"ShootingMode", 2.0, true},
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
        EXPECT_EQ(source->pitch(), 1.f);
        EXPECT_GT(source->volume(), 0.3f);
        EXPECT_LE(source->volume(), 1.f);
        EXPECT_EQ(SoundsSystemManager::soundClips[want.name].get(), source);
    }
    ASSERT_TRUE(SoundsSystemManager::IsPlay("ShootingMode", 0));
    engine.RunFor(5);
    EXPECT_TRUE(holder->Find("ShootingMode")->GetComponent<AudioSource>()->isPlaying());  // loops on
}

// What the recipes sound like, measured: every clip is loud enough, never clips, starts and ends
// at rest (no click), and the fire roar's end runs into its start without a jump.
TEST_F(FeedbackSoundHolder, ClipsAreCleanAtTheirLevelsAndTheRoarLoopsSeamlessly) {
    SceneObject* holder = BuildSoundHolder(nullptr);
    for (const ClipExpectation& want : kClips) {
        SCOPED_TRACE(want.name);
        const auto& samples = holder->Find(want.name)->GetComponent<AudioSource>()->clip()->samples();
        ASSERT_FALSE(samples.empty());
        float peak = 0, maxStep = 0;
        for (size_t i = 0; i < samples.size(); ++i) {
            peak = std::fmax(peak, std::fabs(samples[i]));
            if (i) maxStep = std::fmax(maxStep, std::fabs(samples[i] - samples[i - 1]));
        }
        EXPECT_GT(peak, 0.6f);
        EXPECT_LT(peak, 0.92f);  // headroom: nothing reaches the clamp at 1
        EXPECT_LT(std::fabs(samples.front()), 0.01f);
        EXPECT_LT(std::fabs(samples.back()), 0.01f);
        if (want.loop) {
            EXPECT_LT(std::fabs(samples.back() - samples.front()), maxStep / 20);
        }
    }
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
