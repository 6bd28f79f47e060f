#pragma once
// A scrolling view: its content (a child rectangle larger than the viewport) moves with a finger
// dragged across it, and follows its scroll bars, which follow it back. A press on a button in the
// content that turns into a drag scrolls instead of clicking. Position 0 shows the content's left
// (bottom) end, 1 its right (top) end. Give the viewport a raycast target (an image, clear if need
// be) so that presses between the entries are taken, and a RectMask to hide what scrolls away.

#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"

namespace engine {

class ScrollRect final : public ComponentT<ScrollRect, UiBehaviour> {
public:
    Kind uiKind() const override { return Kind::ScrollRect; }

    Ref<RectTransform> content;
    // None: this object's own rectangle.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = false;
    // When set, a bar's value is the position on its axis.
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;

    Vector2 normalizedPosition() const;
    // Kept within 0..1; moves the scroll bars (calling their handlers) and the content.
    void SetNormalizedPosition(Vector2 p);

    // Places the content at the position (the interface system does it before each layout).
    void UpdateContent();
    // Dragging, in canvas pixels: where the drag started and where the finger is now.
    void BeginDrag(Vector2 point);
    void Drag(Vector2 point);
    // Moves the view `delta` canvas pixels toward the content's right (x) and top (y) end, as far
    // as the content goes: what the mouse's wheel does.
    void ScrollBy(Vector2 delta);
    // The scroll (in ScrollBy's terms) that brings a rectangle of the content, in canvas pixels,
    // wholly into the viewport with the least movement (its top or left edge first when it is
    // larger than the viewport); zero when it is already in view or the view cannot move.
    Vector2 DeltaToShow(const Rect& canvasRect) const;
    // The viewport's rectangle in canvas pixels.
    Rect ViewportRect() const;

private:
    // How far the content can move on each axis, in canvas pixels (0: it fits, it does not move).
    Vector2 Scrollable() const;
    Vector2 position_{0, 0};
    Vector2 dragStart_, dragStartPosition_;
};

}  // namespace engine
