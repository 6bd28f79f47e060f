/*
 * Records started voice ids without playing anything; a repeated id still raises the total.
 */
#include "platform/audio/null/NullAudioBackend.h"

namespace engine {

void NullAudioBackend::Start(VoiceId id, const std::shared_ptr<const AudioClip>&, const VoiceParams&,
                             double) {
    voices_.insert(id);
    ++started_;
}

}  // namespace engine
