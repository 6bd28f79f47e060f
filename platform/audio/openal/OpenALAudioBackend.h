#pragma once
// Real sound through OpenAL Soft: one AL source per sounding voice (pitch through AL_PITCH, volume
// through AL_GAIN), one AL buffer per clip shared by all its voices and freed once the clip is
// gone. Sources are pooled and reused.
//
// The game's sounds are not placed in space: each clip is uploaded as two equal channels played
// straight to the speakers (AL_SOFT_direct_channels), so a sample of 0.5 at volume 1 is heard at
// 0.5 on both sides, not lowered by a panning law. The device mixes in short periods (about 3 ms,
// see Open) so that sounds asked for in quick succession keep their rhythm, with OpenAL Soft's
// output limiter on; pitched voices are resampled by the best resampler the library has.
//
// The level control: every clip's peak level is known ahead, 5 ms at a time, so the output knows
// how loud the sounds it plays will add up to over the next moments, as if all their peaks met.
// When that would go over -1 dBFS (a pile of smashes, the fanfare over the finish's pulse and its
// coins) the whole mix is turned down at once, in the mixing period the new sound starts in, and
// back up over a quarter of a second once the pile has passed: a single sound is played as it is
// made, many together never clip.
//
// With the environment variable SPINDLE_CRASH_SOUND_LOG=FILE every start and stop is written to
// FILE as it is asked for, one line each: seconds on the steady clock since the device's first
// sample, "start" or "stop", the clip's name and, for a start, its pitch. A recording of the
// output lines up with it.

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace engine {

class OpenALAudioBackend final : public AudioBackend {
public:
    // Opens the default device and a context on it; nullptr, with the reason in *why, when either
    // fails (OpenAL Soft 1.19 does not fall back to a silent device by itself). The chatter that
    // the sound libraries print while probing devices is kept off stderr unless ALSOFT_LOGLEVEL
    // is set.
    // The mixing period is set up beforehand (PrepareOpen): OpenAL Soft reads it from its
    // configuration as the device opens, and pointing it at ours changes the process's
    // environment, which only the main thread may do. So the set-up is made and let go on the
    // main thread, around an Open that may run on any thread.
    static std::unique_ptr<OpenALAudioBackend> Open(std::string* why);
    static std::shared_ptr<void> PrepareOpen();
    ~OpenALAudioBackend() override;
    OpenALAudioBackend(const OpenALAudioBackend&) = delete;
    OpenALAudioBackend& operator=(const OpenALAudioBackend&) = delete;

    const char* name() const override { return "openal"; }
    void Start(VoiceId id, const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params,
               double offset) override;
    void Change(VoiceId id, const VoiceParams& params) override;
    void Stop(VoiceId id) override;
    void Release(VoiceId id) override;
    void Update() override;
    size_t activeVoices() const override { return voices_.size() + fading_.size(); }

    const std::string& deviceName() const { return deviceName_; }
    // Clips uploaded and not yet freed.
    size_t bufferCount() const { return buffers_.size(); }
    // Seconds of sound the device mixes at a time.
    double mixingPeriod() const { return mixingPeriod_; }
    // What the level control has the whole mix at now, 0..1.
    float masterGain() const { return masterGain_; }
    // The most the mix may reach.
    static constexpr double kHeadroom = 0.891;  // -1 dBFS

private:
    using Clock = std::chrono::steady_clock;
    // A clip's largest sample in each 5 ms block.
    using Envelope = std::shared_ptr<const std::vector<float>>;
    // Where a sound is on its clip over time, for the level control.
    struct Sounding {
        Envelope envelope;
        Clock::time_point started;
        double offset = 0;  // seconds into the clip at `started`
        double length = 0;  // of the clip, seconds
        float pitch = 1, volume = 1;
        bool loop = false;
        // Its peak level around `at`.
        double LevelAt(Clock::time_point at) const;
    };
    struct Voice {
        ALuint source = 0;
        std::shared_ptr<const AudioClip> clip;  // keeps the buffer's clip alive while it sounds
        VoiceParams params;
        bool released = false;
        Sounding sounding;
    };
    struct Fading {
        ALuint source = 0;
        ALuint buffer = 0;  // the faded rest, this source's alone
        Sounding sounding;
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint name = 0;
        Envelope envelope;
    };

    OpenALAudioBackend(ALCdevice* device, ALCcontext* context);
    void MakeCurrent() const;
    ALuint Upload(const std::vector<float>& samples, int rate);
    const Buffer* BufferFor(const std::shared_ptr<const AudioClip>& clip);
    ALuint TakeSource();
    void Recycle(ALuint source);
    void CheckError(const char* what);
    void Trace(const char* what, const AudioClip& clip, const VoiceParams* params);
    // Plays what the voice had left over its fade-out, falling to silence, on a source of its own;
    // false when it is no longer sounding (nothing to fade).
    bool FadeOut(const Voice& voice);
    static Envelope EnvelopeOf(const std::vector<float>& samples, int rate);
    // The most the sounds playing could add up to between now and `horizon` seconds on.
    double PeakAhead(Clock::time_point now, double horizon) const;
    void SetMasterGain(float gain);

    ALCdevice* device_;
    ALCcontext* context_;
    std::string deviceName_;
    double mixingPeriod_ = 0;
    bool stereo_ = false;  // clips go up as two equal channels played straight to the speakers
    ALint resampler_ = -1;
    LPALDEFERUPDATESSOFT deferUpdates_ = nullptr;
    LPALPROCESSUPDATESSOFT processUpdates_ = nullptr;
    std::map<VoiceId, Voice> voices_;
    std::vector<Fading> fading_;
    std::unordered_map<uint64_t, Buffer> buffers_;  // by the clip's instance id
    std::vector<ALuint> freeSources_;
    FILE* trace_ = nullptr;
    Clock::time_point traceZero_;
    float masterGain_ = 1;
    Clock::time_point lastUpdate_;
    bool warnedNoSource_ = false;
    bool warnedError_ = false;
};

}  // namespace engine
