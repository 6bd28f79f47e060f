#pragma once
// A pressable control: a press that starts on it and is released over it calls its bound
// handlers, each with nothing or with the button's own object. While held its graphic shows the
// pressed tint; a button that is not interactable still takes presses (nothing under it gets
// them) but does not click, and shows the disabled tint.

#include "platform/ui/Graphic.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class Button final : public ComponentT<Button, UiBehaviour> {
public:
    Kind uiKind() const override { return Kind::Button; }

    bool interactable = true;
    UiEvent<SceneObject*> onClick;

    // The graphic that shows the tints; none: the graphic on the button's own object.
    Ref<Graphic> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Clicks as a release over it would: only while active, enabled and interactable. True when
    // it clicked.
    bool Click();
    // The graphic the tints go to.
    Graphic* tintTarget() const;
};

}  // namespace engine
