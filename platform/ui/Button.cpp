/*
 * Answers whether a click may happen and which graphic takes the tints; a refused click returns
 * false before any handler runs.
 */
#include "platform/ui/Button.h"

namespace engine {

bool Button::Click() {
    if (!interactable || !sceneObject() || !sceneObject()->activeInHierarchy() || !enabled()) return false;
    onClick.Invoke(sceneObject());
    return true;
}

Graphic* Button::tintTarget() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return sceneObject() ? sceneObject()->GetComponent<Graphic>() : nullptr;
}

}  // namespace engine
