#pragma once
// What the audio system asks of a sound output. The system decides on the game clock when each
// voice begins and ends (see AudioSystem); a backend only makes it heard: OpenAL Soft for real
// sound, or the null backend, which outputs nothing. Every call comes from the main thread.

#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

// Names one play of one source; never reused within a process.
using VoiceId = uint64_t;

struct VoiceParams {
    float volume = 1;  // 0..1
    float pitch = 1;   // playback rate: 2 plays twice as fast and an octave higher
    bool loop = false;
    // A stop fades the sound out over this many seconds instead of cutting it (a cut in the middle
    // of a loud, steady sound clicks). The voice has ended for the game at the stop all the same.
    float fadeOut = 0;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // "openal" or "null".
    virtual const char* name() const = 0;
    // The voice begins to sound `offset` seconds (at pitch 1) into its clip.
    virtual void Start(VoiceId id, const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params,
                       double offset) = 0;
    // Volume, pitch or loop changed while the voice sounds.
    virtual void Change(VoiceId id, const VoiceParams& params) = 0;
    // End the voice at once (stopped, or its source destroyed): cut, or faded over its fadeOut,
    // with nothing of it left for the caller (the id is never named again).
    virtual void Stop(VoiceId id) = 0;
    // The game clock says the voice has played to its end; what is still queued may play out.
    virtual void Release(VoiceId id) = 0;
    // Once per frame, after the system's own bookkeeping.
    virtual void Update() {}
    // Voices the output is holding (sounding or playing out).
    virtual size_t activeVoices() const = 0;
};

}  // namespace engine
