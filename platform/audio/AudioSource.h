#pragma once
// A sound player on a scene object: a clip with volume, loop flag and pitch, played at once or
// after a delay and stopped at will. Playing state is kept on the game clock by the AudioSystem
// (see there): isPlaying() holds from Play() or PlayDelayed() until the clip has played out at its
// pitch (a looping clip until Stop()), the delay included, and Stop() also cancels a pending start.
//
// Copying the object (Instantiate) gives an independent source with the same clip, volume, loop
// and pitch, silent until played. Disabling or destroying the source or its object stops its
// sound; with playOnAwake it starts again each time it is enabled.

#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Component.h"

namespace engine {

class AudioClip;

class AudioSource : public ComponentT<AudioSource> {
public:
    AudioSource() = default;
    // Settings only: the copy is not playing.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A new clip stops what is playing.
    void SetClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return params_.volume; }
    // Held within 0..1.
    void SetVolume(float v);
    float pitch() const { return params_.pitch; }
    // 1 is the clip's own speed and key; held at 0 or above.
    void SetPitch(float p);
    bool loop() const { return params_.loop; }
    void SetLoop(bool loop);
    float stopFade() const { return params_.fadeOut; }
    // How long a stop fades the sound out where it is heard (0: cut at once); the source counts
    // as stopped from the stop on. Held within 0..10 s.
    void SetStopFade(float seconds);
    bool playOnAwake = false;

    // Plays the clip from its start, restarting it when it is already playing. A source that is
    // not active and enabled cannot play (a warning says so).
    void Play();
    // As Play, after `seconds` of game time.
    void PlayDelayed(float seconds);
    void Stop();
    bool isPlaying() const;
    // Seconds into the clip; 0 while waiting for a delayed start or when not playing.
    float time() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Push();

    std::shared_ptr<AudioClip> clip_;
    VoiceParams params_;
    VoiceId voice_ = 0;
};

}  // namespace engine
