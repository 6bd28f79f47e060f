#include "feedback/SoundsSystemManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

using engine::AudioSource;
using engine::SceneObject;
using spindle::SoundsSystemManager;

namespace {

std::shared_ptr<engine::AudioClip> Silence(const std::string& name, double seconds) {
    constexpr int kRate = 1000;
    return engine::AudioClip::Create(
        name, std::vector<float>(static_cast<size_t>(std::lround(seconds * kRate))), kRate);
}

// A sound holder with a few clips, on the null output (exact playing state on the game clock) and
// 10 ms frames, started so its children are registered.
struct FeedbackSounds : ::testing::Test {
    engine::Engine engine{engine::EngineConfig{0.01, 1}};
    engine::AudioSystem& audio = engine::AudioSystem::Install(engine, false);
    SceneObject* holder = nullptr;

    void SetUp() override {
        SoundsSystemManager::isSoundOff = false;
        holder = SceneObject::Create("Sounds");
        holder->AddComponent<SoundsSystemManager>();
        Child("Ball1", 0.5, 1.1f);
        Child("LvlComplete", 1.0);
        Child("ShootingMode", 0.4, 1.f, true)->SetStopFade(0.12f);
        engine.Frame();
    }
    void TearDown() override { SoundsSystemManager::isSoundOff = false; }

    AudioSource* Child(const std::string& name, double seconds, float pitch = 1, bool loop = false) {
        auto* s = SceneObject::Create(name, holder)->AddComponent<AudioSource>();
        s->SetClip(Silence(name, seconds));
        s->SetPitch(pitch);
        s->SetLoop(loop);
        return s;
    }
    AudioSource* Registered(const std::string& name) {
        return holder->Find(name)->GetComponent<AudioSource>();
    }
    // The holder's children after the registered ones: the copies made so far.
    std::vector<AudioSource*> Copies() {
        std::vector<AudioSource*> out;
        for (size_t i = 3; i < holder->childCount(); ++i)
            out.push_back(holder->GetChild(i)->GetComponent<AudioSource>());
        return out;
    }
    void RunUntil(double time) {
        while (engine.clock().time < time - 1e-9) engine.Frame();
    }
};

TEST_F(FeedbackSounds, SoundOffRefusesEveryRequestAndLeavesWhatPlaysAlone) {
    ASSERT_TRUE(SoundsSystemManager::IsPlay("LvlComplete", 0));
    AudioSource* win = Registered("LvlComplete");
    ASSERT_TRUE(win->isPlaying());

    SoundsSystemManager::SoundMute(true);
    EXPECT_TRUE(SoundsSystemManager::isSoundOff);
    EXPECT_FALSE(SoundsSystemManager::IsPlay("Ball1", 0));
    EXPECT_FALSE(SoundsSystemManager::IsPitchPlay("Ball1", 1.3f, 0));
    EXPECT_FALSE(SoundsSystemManager::IsSoundStop("LvlComplete"));
    engine.Frame();
    EXPECT_TRUE(win->isPlaying());  // the stop made while off did not stop it
    EXPECT_FALSE(Registered("Ball1")->isPlaying());
    EXPECT_TRUE(Copies().empty());
    EXPECT_EQ(audio.voiceCount(), 1u);

    SoundsSystemManager::SoundMute(false);
    EXPECT_TRUE(SoundsSystemManager::IsSoundStop("LvlComplete"));
    EXPECT_FALSE(win->isPlaying());
}

TEST_F(FeedbackSounds, ABusySourceLayersACopyThatGoesTwoSecondsAfterItsStart) {
    AudioSource* hit = Registered("Ball1");
    ASSERT_TRUE(SoundsSystemManager::IsPlay("Ball1", 0));
    engine.Frame();
    const float played = hit->time();
    ASSERT_GT(played, 0.f);

    const double asked = engine.clock().time;
    ASSERT_TRUE(SoundsSystemManager::IsPlay("Ball1", 0));
    ASSERT_EQ(Copies().size(), 1u);
    AudioSource* copy = Copies()[0];
    EXPECT_EQ(copy->sceneObject()->name(), "Ball1");
    EXPECT_TRUE(copy->isPlaying());
    EXPECT_TRUE(hit->isPlaying());
    EXPECT_GE(hit->time(), played);  // the first sound was not restarted
    EXPECT_EQ(audio.voiceCount(), 2u);

    // A delayed request on the still busy source layers a second copy, which lives del + 2 s.
    ASSERT_TRUE(SoundsSystemManager::IsPlay("Ball1", 0.5f));
    ASSERT_EQ(Copies().size(), 2u);
    engine::Ref<AudioSource> first = copy, delayed = Copies()[1];
    EXPECT_TRUE(delayed->isPlaying());  // a pending start counts as playing
    EXPECT_EQ(delayed->time(), 0.f);

    RunUntil(asked + 1.99);
    EXPECT_TRUE(first);
    RunUntil(asked + 2.0);
    EXPECT_FALSE(first);
    EXPECT_TRUE(delayed);
    RunUntil(asked + 2.49);
    EXPECT_TRUE(delayed);
    RunUntil(asked + 2.5);
    EXPECT_FALSE(delayed);
    EXPECT_TRUE(Copies().empty());
    EXPECT_TRUE(hit);
}

TEST_F(FeedbackSounds, PitchPlayUsesAFreshCopyAndNeverTouchesTheRegisteredSource) {
    AudioSource* hit = Registered("Ball1");
    ASSERT_TRUE(SoundsSystemManager::IsPitchPlay("Ball1", 1.3f, 0));
    ASSERT_TRUE(SoundsSystemManager::IsPitchPlay("Ball1", 1.3f, 0));
    ASSERT_EQ(Copies().size(), 2u);
    for (AudioSource* copy : Copies()) {
        EXPECT_FLOAT_EQ(copy->pitch(), 1.1f * 1.3f);  // the scene pitch times the factor, not compounded
        EXPECT_TRUE(copy->isPlaying());
    }
    EXPECT_FLOAT_EQ(hit->pitch(), 1.1f);
    EXPECT_FALSE(hit->isPlaying());

    // The 0.5 s clip at 1.43 times its speed plays for 0.35 s.
    const double start = engine.clock().time;
    engine::Ref<AudioSource> copy = Copies()[0];
    RunUntil(start + 0.34);
    EXPECT_TRUE(copy->isPlaying());
    RunUntil(start + 0.36);
    EXPECT_FALSE(copy->isPlaying());
    RunUntil(start + 2.0);
    EXPECT_FALSE(copy);

    // With a delay the copy waits, and lives that much longer.
    ASSERT_TRUE(SoundsSystemManager::IsPitchPlay("Ball1", 2.f, 0.3f));
    engine::Ref<AudioSource> later = Copies()[0];
    const double asked = engine.clock().time;
    RunUntil(asked + 0.29);
    EXPECT_EQ(later->time(), 0.f);
    RunUntil(asked + 0.31);
    EXPECT_GT(later->time(), 0.f);
    RunUntil(asked + 2.29);
    EXPECT_TRUE(later);
    RunUntil(asked + 2.3);
    EXPECT_FALSE(later);
}

TEST_F(FeedbackSounds, StopSilencesTheRegisteredSourceOnlyAndCancelsAPendingStart) {
    ASSERT_TRUE(SoundsSystemManager::IsPlay("ShootingMode", 0.2f));
    AudioSource* roar = Registered("ShootingMode");
    EXPECT_TRUE(roar->isPlaying());
    RunUntil(engine.clock().time + 0.1);
    EXPECT_TRUE(SoundsSystemManager::IsSoundStop("ShootingMode"));
    RunUntil(engine.clock().time + 0.3);
    EXPECT_FALSE(roar->isPlaying());  // fire mode ended before its loop began: it never starts

    ASSERT_TRUE(SoundsSystemManager::IsPlay("ShootingMode", 0));
    ASSERT_TRUE(SoundsSystemManager::IsPlay("ShootingMode", 0));
    ASSERT_EQ(Copies().size(), 1u);
    EXPECT_TRUE(SoundsSystemManager::IsSoundStop("ShootingMode"));
    EXPECT_FALSE(roar->isPlaying());
    EXPECT_TRUE(Copies()[0]->isPlaying());
    // The roar fades out where it is heard, but for the game it stopped at once: the next fire
    // mode plays the registered source again, and makes no copy.
    ASSERT_TRUE(SoundsSystemManager::IsPlay("ShootingMode", 0));
    EXPECT_TRUE(roar->isPlaying());
    EXPECT_EQ(Copies().size(), 1u);
    // Nothing playing is still a stop that was carried out.
    EXPECT_TRUE(SoundsSystemManager::IsSoundStop("LvlComplete"));
}

TEST_F(FeedbackSounds, UnknownNamesAndVanishedSourcesPlayNothing) {
    EXPECT_FALSE(SoundsSystemManager::IsPlay("Ball3", 0));
    EXPECT_FALSE(SoundsSystemManager::IsPitchPlay("Ball3", 1.f, 0));
    EXPECT_FALSE(SoundsSystemManager::IsSoundStop("Ball3"));
    EXPECT_EQ(audio.voiceCount(), 0u);
    EXPECT_TRUE(Copies().empty());

    engine::Destroy(holder);
    engine.Frame();
    EXPECT_EQ(SoundsSystemManager::Instance(), nullptr);
    EXPECT_FALSE(SoundsSystemManager::IsPlay("Ball1", 0));
    EXPECT_FALSE(SoundsSystemManager::IsPitchPlay("Ball1", 1.f, 0));
    EXPECT_FALSE(SoundsSystemManager::IsSoundStop("Ball1"));
    EXPECT_EQ(audio.voiceCount(), 0u);
}

TEST_F(FeedbackSounds, ALaterNamesakeAndANewerHolderWin) {
    auto* other = SceneObject::Create("MoreSounds");
    other->AddComponent<SoundsSystemManager>();
    auto add = [other](const std::string& name, double seconds) {
        auto* s = SceneObject::Create(name, other)->AddComponent<AudioSource>();
        s->SetClip(Silence(name, seconds));
        return s;
    };
    AudioSource* early = add("Ball1", 0.2);
    SceneObject::Create("Decor", other);  // a child without a source is passed over
    AudioSource* late = add("Ball1", 0.3);
    AudioSource* fanfare = add("LvlComplete", 0.3);
    engine.Frame();

    EXPECT_EQ(SoundsSystemManager::Instance(), other->GetComponent<SoundsSystemManager>());
    EXPECT_EQ(SoundsSystemManager::soundClips["Ball1"].get(), late);
    EXPECT_EQ(SoundsSystemManager::soundClips["LvlComplete"].get(), fanfare);
    // A name the newer holder lacks keeps the older holder's source.
    EXPECT_EQ(SoundsSystemManager::soundClips["ShootingMode"].get(), Registered("ShootingMode"));

    ASSERT_TRUE(SoundsSystemManager::IsPlay("Ball1", 0));
    EXPECT_TRUE(late->isPlaying());
    EXPECT_FALSE(early->isPlaying());
    EXPECT_FALSE(Registered("Ball1")->isPlaying());
    // Copies go under the newest holder, whichever holder their source belongs to.
    ASSERT_TRUE(SoundsSystemManager::IsPitchPlay("ShootingMode", 1.f, 0));
    EXPECT_EQ(other->childCount(), 5u);
    EXPECT_EQ(other->GetChild(4)->name(), "ShootingMode");
    EXPECT_TRUE(Copies().empty());
}

// The table outlives the engine its sources lived in: a later engine finds the entries empty until
// its own holder registers them again.
TEST(FeedbackSoundsAcrossEngines, EntriesOfAGoneEngineReadAsNone) {
    SoundsSystemManager::isSoundOff = false;
    {
        engine::Engine first;
        auto* holder = SceneObject::Create("Sounds");
        holder->AddComponent<SoundsSystemManager>();
        SceneObject::Create("Ball2", holder)->AddComponent<AudioSource>()->SetClip(Silence("Ball2", 0.3));
        first.Frame();
        ASSERT_TRUE(SoundsSystemManager::IsPlay("Ball2", 0));
    }
    engine::Engine second;
    EXPECT_FALSE(SoundsSystemManager::IsPlay("Ball2", 0));
    auto* holder = SceneObject::Create("Sounds");
    holder->AddComponent<SoundsSystemManager>();
    auto* source = SceneObject::Create("Ball2", holder)->AddComponent<AudioSource>();
    source->SetClip(Silence("Ball2", 0.3));
    second.Frame();
    EXPECT_TRUE(SoundsSystemManager::IsPlay("Ball2", 0));
    EXPECT_TRUE(source->isPlaying());
}

}  // namespace
