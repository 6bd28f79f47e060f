/*
 * Registers a cover when it is enabled and unregisters it when it is disabled.
 */
#include "platform/ui/PlayAreaCover.h"

#include "platform/ui/UiSystem.h"

namespace engine {

void PlayAreaCover::OnEnable() {
    UiSystem::Get().Register(this);
}
void PlayAreaCover::OnDisable() {
    UiSystem::Get().Unregister(this);
}

}  // namespace engine
