#pragma once
// Real sound through OpenAL Soft: one AL source per sounding voice (pitch through AL_PITCH, volume
// through AL_GAIN, sounds not placed in space), one AL buffer per clip shared by all its voices and
// freed once the clip is gone. Sources are pooled and reused.

#include <AL/al.h>
#include <AL/alc.h>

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
    static std::unique_ptr<OpenALAudioBackend> Open(std::string* why);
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
    size_t activeVoices() const override { return voices_.size(); }

    const std::string& deviceName() const { return deviceName_; }
    // Clips uploaded and not yet freed.
    size_t bufferCount() const { return buffers_.size(); }

private:
    OpenALAudioBackend(ALCdevice* device, ALCcontext* context);
    void MakeCurrent() const;
    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip);
    ALuint TakeSource();
    void Recycle(ALuint source);
    void CheckError(const char* what);

    struct Voice {
        ALuint source = 0;
        std::shared_ptr<const AudioClip> clip;  // keeps the buffer's clip alive while it sounds
        bool released = false;
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint name = 0;
    };

    ALCdevice* device_;
    ALCcontext* context_;
    std::string deviceName_;
    std::map<VoiceId, Voice> voices_;
    std::unordered_map<uint64_t, Buffer> buffers_;  // by the clip's instance id
    std::vector<ALuint> freeSources_;
    bool warnedNoSource_ = false;
    bool warnedError_ = false;
};

}  // namespace engine
