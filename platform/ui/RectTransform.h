#pragma once
// The layout of an interface object: where its rectangle sits inside its parent's (anchors, pivot,
// anchored position, size delta), in canvas pixels with the origin at the bottom left and y up.
// The object's transform adds to it: its local scale shrinks or grows the object (and everything
// under it) around the pivot, so the press bounce of a button shrinks it in place, and its local
// position (x, y) moves it, so a position tween moves a widget.

#include "platform/math/Rect.h"
#include "platform/ui/UiBehaviour.h"

namespace engine {

// A mapping p -> p * scale + offset from an object's layout space to canvas pixels. The interface
// has no rotation, so this is all the geometry a widget needs.
struct UiAffine {
    Vector2 scale{1, 1};
    Vector2 offset{0, 0};

    Vector2 Apply(const Vector2& p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
    // The image of `r`, with a positive width and height even under a negative scale.
    Rect Apply(const Rect& r) const;
    // This mapping after `inner`: p -> this(inner(p)).
    UiAffine Compose(const UiAffine& inner) const;
};

// An object's rectangle in its layout space and the mapping of that space onto the canvas.
struct UiFrame {
    Rect rect;
    UiAffine toCanvas;
    Rect canvasRect() const { return toCanvas.Apply(rect); }
};

class RectTransform final : public ComponentT<RectTransform, UiBehaviour> {
public:
    Kind uiKind() const override { return Kind::Layout; }

    // Fractions of the parent's rectangle where the corners of this one are anchored.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    // The point of this rectangle (fractions of its size) that the anchored position places, and
    // around which the object's scale applies.
    Vector2 pivot{0.5f, 0.5f};
    // The pivot's offset from the anchor reference point (between the anchors, at the pivot's
    // fractions).
    Vector2 anchoredPosition{0, 0};
    // The size beyond the span between the anchors: the whole size when both anchors meet.
    Vector2 sizeDelta{100, 100};

    void SetAnchors(Vector2 min, Vector2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Fills the parent, inset by the given margins (a full-screen page: all zero).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // A fixed-size rectangle whose pivot sits at `anchor` of the parent, moved by `position`.
    void Place(Vector2 anchor, Vector2 size, Vector2 position = {0, 0});

    // The corners' offsets from their anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    enum class Axis { Horizontal, Vertical };
    // Makes the rectangle `size` long on that axis, keeping its anchors (and its pivot's place).
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in its own layout units, with the pivot at the origin.
    Rect rect() const;
    // The rectangle on the canvas, in canvas pixels, after every scale at and above this object.
    Rect canvasRect() const;

    // Places a child's rectangle inside `parentRect` (both in the parent's layout space).
    Rect LayoutIn(const Rect& parentRect) const;
};

// The frame of `child` inside its parent's frame; `rt` is the child's RectTransform, or none for a
// plain object, which takes its parent's rectangle unchanged.
UiFrame ChildFrame(const UiFrame& parent, const SceneObject& child, const RectTransform* rt);

// The frame of any object: laid out from its root canvas down, or the whole canvas for an object
// that is under no canvas.
UiFrame FrameOf(const SceneObject& object);

}  // namespace engine
