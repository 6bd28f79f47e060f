/*
 * Turns the reference resolution into a scale and a root frame, and keeps the canvas registered
 * with UiSystem while it is enabled.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/render/UiDrawList.h"
#include "platform/ui/UiSystem.h"

namespace engine {

float Canvas::scaleFactor() const {
    float w = referenceResolution.x > 0 ? UiDrawList::kCanvasWidth / referenceResolution.x : 1.0f;
    float h = referenceResolution.y > 0 ? UiDrawList::kCanvasHeight / referenceResolution.y : 1.0f;
    // Fits of 2 across and 1 down, matched at 0.5, give about 1.41.
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blended in log space, so matching halfway between a 2x and a 0.5x fit gives 1x.
    return std::exp2(std::log2(w) * (1 - m) + std::log2(h) * m);
}

UiFrame Canvas::RootFrame() const {
    float s = scaleFactor();
    return {{0, 0, UiDrawList::kCanvasWidth / s, UiDrawList::kCanvasHeight / s}, {{s, s}, {0, 0}}};
}

void Canvas::OnEnable() {
    UiSystem::Get().Register(this);
}
void Canvas::OnDisable() {
    UiSystem::Get().Unregister(this);
}

Canvas* RootCanvasOf(const SceneObject& object) {
    Canvas* found = nullptr;
    for (const SceneObject* o = &object; o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>(); c && c->enabled()) found = c;
    // The walk never stops at a match, so a higher enabled canvas replaces a nested one.
    return found;
}

}  // namespace engine
