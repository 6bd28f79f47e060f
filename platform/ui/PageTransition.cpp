/*
 * Turns the time since a page was shown into opening progress, and keeps the component registered
 * from creation to destruction.
 */
#include "platform/ui/PageTransition.h"

#include <algorithm>

#include "platform/ui/UiSystem.h"

namespace engine {

float PageTransition::Opening(double now) const {
    if (shownAt_ < 0 || openSeconds <= 0) return 1;
    // Shown at 10.0 with 0.22 seconds to open, a page is at 0.5 at 10.11.
    return static_cast<float>(std::clamp((now - shownAt_) / openSeconds, 0.0, 1.0));
}

void PageTransition::OnCreate() {
    UiSystem::Get().Register(this);
}

void PageTransition::OnDestroy() {
    UiSystem::Get().Unregister(this);
}

}  // namespace engine
