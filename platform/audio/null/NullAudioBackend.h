#pragma once
// The silent output of headless runs and of machines without a sound device. The playing state
// of every source is kept by the audio system on the game clock, so the game behaves exactly as
// it does with sound; this output only keeps count of the voices it would be sounding.

#include <set>

#include "platform/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend final : public AudioBackend {
public:
    const char* name() const override { return "null"; }
    void Start(VoiceId id, const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params,
               double offset) override;
    void Change(VoiceId, const VoiceParams&) override {}
    void Stop(VoiceId id) override { voices_.erase(id); }
    void Release(VoiceId id) override { voices_.erase(id); }
    size_t activeVoices() const override { return voices_.size(); }
    // Voices started since creation.
    uint64_t startedCount() const { return started_; }

private:
    std::set<VoiceId> voices_;
    uint64_t started_ = 0;
};

}  // namespace engine
