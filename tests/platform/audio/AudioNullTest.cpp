/*
 * Checks when a source counts as playing, using the null output, so that timing follows the
 * engine's clock and no sound device is needed. Tests make sources with MakeSource(), start them,
 * and move time on with Frame() or RunFor(). They then compare the state the game sees, such as
 * isPlaying() and time(), with what the output was told, seen in its counts of started and active
 * voices. Many checks come in pairs, one frame before an expected change and one right at it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/null/NullAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace engine;

namespace {

// The samples are all zero, since only the clip's length matters here. Rounding keeps a product
// that falls just below a whole number from losing a sample.
std::shared_ptr<AudioClip> Silence(double seconds, int rate = 1000) {
    return AudioClip::Create("clip", std::vector<float>(static_cast<size_t>(std::lround(seconds * rate))),
                             rate);
}

// Headless audio on 10 ms frames, so that the times below fall on frames.
struct AudioNullTest : ::testing::Test {
    // The order of these members matters: the audio system is installed into the engine, and
    // output refers to the backend that the audio system holds. Passing false gives the null
    // backend, which the static_cast relies on.
    Engine engine{EngineConfig{0.01, 1}};
    AudioSystem& audio = AudioSystem::Install(engine, false);
    NullAudioBackend& output = static_cast<NullAudioBackend&>(audio.backend());

    // Every source gets a scene object of its own, so stopping, copying or destroying one leaves
    // the others alone.
    AudioSource* MakeSource(std::shared_ptr<AudioClip> clip, float pitch = 1, bool loop = false) {
        auto* s = SceneObject::Create("sound")->AddComponent<AudioSource>();
        s->SetClip(std::move(clip));
        s->SetPitch(pitch);
        s->SetLoop(loop);
        return s;
    }
    double now() const { return engine.clock().time; }
};

TEST_F(AudioNullTest, PlaysForExactlyTheClipLengthOverItsPitch) {
    struct Case {
        double length;
        float pitch;
        double plays;
    };
    // The last column is length over pitch, for example 0.25 / 1.25 = 0.2 s.
    for (Case c : {Case{0.3, 2.f, 0.15}, Case{0.3, 1.f, 0.3}, Case{0.2, 0.5f, 0.4}, Case{0.25, 1.25f, 0.2}}) {
        SCOPED_TRACE(testing::Message() << c.length << " s at pitch " << c.pitch);
        AudioSource* s = MakeSource(Silence(c.length), c.pitch);
        const double start = now();
        s->Play();
        int playingFrames = 0;
        while (now() < start + c.plays + 0.1) {
            // Summed 10 ms steps are not exact in floating point; the small margin keeps the frame
            // that falls on the end from being taken as still playing.
            EXPECT_EQ(s->isPlaying(), now() - start < c.plays - 1e-6) << "at " << now() - start;
            if (s->isPlaying()) ++playingFrames;
            engine.Frame();
        }
        // The state is read before each frame, so the moment of Play() counts too: 0.15 s gives 15
        // frames, at 0 to 0.14 s.
        EXPECT_EQ(playingFrames, std::lround(c.plays / 0.01));
        EXPECT_EQ(output.activeVoices(), 0u);  // the output was told the voice ended
    }
}

TEST_F(AudioNullTest, LoopPlaysUntilStoppedAndPitchChangeAppliesFromNow) {
    AudioSource* loop = MakeSource(Silence(0.1), 1, true);
    loop->Play();
    // Ten times the clip's length, so only looping can keep it playing.
    engine.RunFor(1.0);
    EXPECT_TRUE(loop->isPlaying());
    loop->Stop();
    EXPECT_FALSE(loop->isPlaying());
    EXPECT_EQ(output.activeVoices(), 0u);

    // 0.4 s clip: 0.1 s at pitch 1, then the remaining 0.3 s at pitch 3 take 0.1 s more.
    AudioSource* s = MakeSource(Silence(0.4));
    const double start = now();
    s->Play();
    engine.RunFor(0.1);
    s->SetPitch(3);
    engine.RunFor(0.09);
    EXPECT_TRUE(s->isPlaying());
    // 0.1 s at pitch 1 plus 0.09 s at pitch 3 puts the position at 0.1 + 0.27 = 0.37 s of the
    // clip. The 0.03 s left take one more frame.
    EXPECT_NEAR(s->time(), 0.37, 1e-4);
    engine.RunFor(0.01);
    EXPECT_FALSE(s->isPlaying()) << now() - start;
}

TEST_F(AudioNullTest, DelayedPlayStartsLateAndCountsAsPlayingWhileItWaits) {
    AudioSource* s = MakeSource(Silence(0.3));
    const double start = now();
    s->PlayDelayed(0.2f);
    uint64_t startedBefore = output.startedCount();
    // One frame short of the 0.2 s delay; the next RunFor reaches it.
    engine.RunFor(0.19);
    // Waiting: busy for a second request, yet nothing is heard and the clip has not begun.
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.f);
    EXPECT_EQ(output.startedCount(), startedBefore);
    engine.RunFor(0.01);
    EXPECT_EQ(output.startedCount(), startedBefore + 1);
    EXPECT_EQ(output.activeVoices(), 1u);
    // One frame short of the clip's end, counted from the delayed start and not from the request.
    engine.RunFor(0.29);
    EXPECT_TRUE(s->isPlaying());
    engine.RunFor(0.01);
    EXPECT_FALSE(s->isPlaying()) << now() - start;  // 0.2 s wait + 0.3 s clip
}

TEST_F(AudioNullTest, StopDuringTheDelayCancelsTheStart) {
    // A looping source would still be playing after the long run below if the delayed start had
    // gone through.
    AudioSource* fireLoop = MakeSource(Silence(0.5), 1, true);
    fireLoop->PlayDelayed(0.2f);
    engine.RunFor(0.1);
    fireLoop->Stop();
    EXPECT_FALSE(fireLoop->isPlaying());
    engine.RunFor(1.0);
    EXPECT_FALSE(fireLoop->isPlaying());
    // Zero starts shows that the sound never reached the output, not merely that it ended early.
    EXPECT_EQ(output.startedCount(), 0u);
}

TEST_F(AudioNullTest, DelaysAndLengthsRunOnScaledGameTime) {
    Time::SetTimeScale(0.5f);
    AudioSource* s = MakeSource(Silence(0.3));
    s->PlayDelayed(0.2f);
    // Measured in real time, because game time runs at half speed here: 0.2 s of delay and 0.3 s
    // of clip take 1.0 s.
    const double realStart = engine.clock().realTime;
    while (s->isPlaying()) engine.Frame();
    EXPECT_NEAR(engine.clock().realTime - realStart, 1.0, 1e-6);  // 0.5 s of game time
}

TEST_F(AudioNullTest, CopyOfTheObjectIsAnIndependentSourceWithTheSameSettings) {
    AudioSource* original = MakeSource(Silence(0.3), 1.5f);
    original->SetVolume(0.4f);
    original->Play();
    engine.RunFor(0.1);

    SceneObject* copyObject = Instantiate(original->sceneObject());
    AudioSource* copy = copyObject->GetComponent<AudioSource>();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, original);
    EXPECT_FALSE(copy->isPlaying());  // the playing state is not copied
    // Both sources point to the same clip object; only the settings and the playing state are
    // separate.
    EXPECT_EQ(copy->clip(), original->clip());
    EXPECT_FLOAT_EQ(copy->volume(), 0.4f);
    EXPECT_FLOAT_EQ(copy->pitch(), 1.5f);
    EXPECT_FALSE(copy->loop());

    copy->SetPitch(6);
    copy->Play();  // 0.05 s at pitch 6; the original has 0.1 s left at pitch 1.5
    EXPECT_EQ(output.activeVoices(), 2u);
    EXPECT_FLOAT_EQ(original->pitch(), 1.5f);
    engine.RunFor(0.05);
    // After these 0.05 s the copy has run through its 0.3 s at pitch 6, while the original still
    // has 0.05 s to go.
    EXPECT_FALSE(copy->isPlaying());
    EXPECT_TRUE(original->isPlaying());

    // The reverse check: stopping the original must not stop the copy.
    copy->Play();
    original->Stop();
    EXPECT_TRUE(copy->isPlaying());
    EXPECT_FALSE(original->isPlaying());
}

TEST_F(AudioNullTest, DeactivatingOrDestroyingTheObjectStopsItsSound) {
    AudioSource* a = MakeSource(Silence(1), 1, true);
    AudioSource* b = MakeSource(Silence(1), 1, true);
    a->Play();
    // Still waiting out its delay when its object is destroyed, so a pending start has to be
    // dropped as well as a sounding voice.
    b->PlayDelayed(0.5f);
    a->sceneObject()->SetActive(false);
    EXPECT_FALSE(a->isPlaying());
    Destroy(b->sceneObject());
    // The checks on the destroyed source come after a frame, which gives Destroy() time to take
    // effect.
    engine.Frame();
    // The audio system and its output each count voices, and both must come down to zero.
    EXPECT_EQ(audio.voiceCount(), 0u);
    EXPECT_EQ(output.activeVoices(), 0u);

    // An inactive source cannot play; it says so once and stays silent.
    LogCapture log;
    a->Play();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ(log.CountType(LogType::Warning), 1u);
    // With playOnAwake it starts when its object is activated again.
    a->playOnAwake = true;
    a->sceneObject()->SetActive(true);
    EXPECT_TRUE(a->isPlaying());
}

TEST_F(AudioNullTest, MissingOrEmptyClipPlaysNothing) {
    // Two different cases: no clip at all, and a clip without samples, which has no length to
    // play.
    AudioSource* none = MakeSource(nullptr);
    AudioSource* empty = MakeSource(Silence(0));
    none->Play();
    empty->Play();
    EXPECT_FALSE(none->isPlaying());
    EXPECT_FALSE(empty->isPlaying());
    EXPECT_EQ(audio.voiceCount(), 0u);
}

}  // namespace
