#include "platform/ui/Button.h"

namespace engine {

void Button::Click() {
    if (!interactable || !sceneObject() || !sceneObject()->activeInHierarchy() || !enabled()) return;
    onClick.Invoke(sceneObject());
}

Graphic* Button::tintTarget() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return sceneObject() ? sceneObject()->GetComponent<Graphic>() : nullptr;
}

}  // namespace engine
