/*
 * Turns a scene object's sound settings into calls on the audio system, keeping only the id of its
 * latest voice, 0 when it has none. A setter stores its value, then pushes the whole parameter set
 * to that voice. Disabling, destroying and changing the clip go through Stop, which clears the id.
 * A voice that plays out leaves its id behind, and the system ignores it from then on.
 */
#include "platform/audio/AudioSource.h"

#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"

namespace engine {

// voice_ stays 0, so the copy cannot stop or change the original's sound.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentT<AudioSource>(other),
      playOnAwake(other.playOnAwake),
      clip_(other.clip_),
      params_(other.params_) {}

AudioSource::~AudioSource() {
    // A source removed without the engine's destroy path (its object freed directly) still goes quiet.
    if (voice_)
        if (AudioSystem* s = AudioSystem::Find()) s->Stop(voice_);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float v) {
    // NaN or infinity keeps the old volume; 1.5 becomes 1.
    params_.volume = std::isfinite(v) ? std::fmin(1.f, std::fmax(0.f, v)) : params_.volume;
    Push();
}

void AudioSource::SetPitch(float p) {
    params_.pitch = std::isfinite(p) ? std::fmax(0.f, p) : params_.pitch;
    Push();
}

void AudioSource::SetStopFade(float seconds) {
    params_.fadeOut = std::isfinite(seconds) ? std::fmin(10.f, std::fmax(0.f, seconds)) : params_.fadeOut;
    Push();
}

void AudioSource::SetLoop(bool loop) {
    params_.loop = loop;
    Push();
}

void AudioSource::Push() {
    if (voice_)
        if (AudioSystem* s = AudioSystem::Find()) s->Change(voice_, params_);
}

void AudioSource::Play() {
    PlayDelayed(0);
}

void AudioSource::PlayDelayed(float seconds) {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on \"" + (sceneObject() ? sceneObject()->name() : std::string()) +
                     "\" cannot play: it is disabled or its object is inactive");
        return;
    }
    AudioSystem& system = AudioSystem::Get();
    // Once voice_ is overwritten nothing here could stop the old voice, so it ends first. A
    // missing clip gives 0, leaving the source idle.
    if (voice_) system.Stop(voice_);
    voice_ = system.Play(clip_, params_, seconds);
}

void AudioSource::Stop() {
    if (!voice_) return;
    if (AudioSystem* s = AudioSystem::Find()) s->Stop(voice_);
    voice_ = 0;
}

bool AudioSource::isPlaying() const {
    AudioSystem* s = voice_ ? AudioSystem::Find() : nullptr;
    return s && s->IsPlaying(voice_);
}

float AudioSource::time() const {
    AudioSystem* s = voice_ ? AudioSystem::Find() : nullptr;
    return s ? static_cast<float>(s->Position(voice_)) : 0.f;
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace engine
