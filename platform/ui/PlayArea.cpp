/*
 * Keeps the play area registered with the interface system only while it is enabled.
 */
#include "platform/ui/PlayArea.h"

#include "platform/ui/UiSystem.h"

namespace engine {

void PlayArea::OnEnable() {
    UiSystem::Get().Register(this);
}
void PlayArea::OnDisable() {
    UiSystem::Get().Unregister(this);
}

}  // namespace engine
