#pragma once
// A scroll bar: a value from 0 to 1 shown by a handle that slides along the bar. Dragging the
// handle (or pressing the bar, which brings the handle under the finger) changes the value and
// calls the value-changed handlers. The handle is a child of a sliding area inside the bar; the
// bar places it through its anchors along the bar's direction, at `size` of the length.

#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class Scrollbar final : public ComponentT<Scrollbar, UiBehaviour> {
public:
    Kind uiKind() const override { return Kind::Scrollbar; }

    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> handleRect;
    bool interactable = true;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    // Kept within 0..1; the handlers run when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The handle's share of the bar, 0..1.
    float size() const { return size_; }
    void SetSize(float s);

    bool horizontal() const {
        return direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    }
    bool reversed() const {
        return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    }

    // Moves the handle's anchors to the value (done on every change, and before each layout for a
    // handle set later).
    void UpdateHandle();

    // Dragging, in canvas pixels: a press at `point` and the moves after it.
    void BeginDrag(Vector2 point);
    void Drag(Vector2 point);

private:
    float ValueAt(Vector2 handleCentre) const;
    float value_ = 0;
    float size_ = 0.2f;
    float grabOffset_ = 0;  // from the handle's centre to the finger, along the bar
};

}  // namespace engine
