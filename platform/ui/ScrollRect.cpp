/*
 * Moves a content rectangle behind a viewport by turning a 0..1 position into a shift of the
 * content's anchored position. Wheel and drag distances are converted from canvas pixels to a
 * share of the scrollable distance and end in SetNormalizedPosition, which clamps them, updates
 * the bars and places the content. An attached bar holds the position for its axis; position_
 * serves where there is none.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>

#include "platform/math/Mathf.h"

namespace engine {

namespace {
Rect CanvasRectOf(const RectTransform* rt, const SceneObject* fallback) {
    const SceneObject* o = rt && rt->sceneObject() ? rt->sceneObject() : fallback;
    return o ? FrameOf(*o).canvasRect() : Rect{};
}
}  // namespace

Vector2 ScrollRect::normalizedPosition() const {
    Vector2 p = position_;
    if (Scrollbar* s = horizontalScrollbar.get()) p.x = s->value();
    if (Scrollbar* s = verticalScrollbar.get()) p.y = s->value();
    return p;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    position_ = {Mathf::Clamp01(p.x), Mathf::Clamp01(p.y)};
    if (Scrollbar* s = horizontalScrollbar.get()) s->SetValue(position_.x);
    if (Scrollbar* s = verticalScrollbar.get()) s->SetValue(position_.y);
    UpdateContent();
}

Vector2 ScrollRect::Scrollable() const {
    Rect c = CanvasRectOf(content.get(), nullptr), v = CanvasRectOf(viewport.get(), sceneObject());
    return {std::max(0.0f, c.width - v.width), std::max(0.0f, c.height - v.height)};
}

void ScrollRect::UpdateContent() {
    RectTransform* c = content.get();
    if (!c || !c->sceneObject() || !c->sceneObject()->parent()) return;
    Rect cr = FrameOf(*c->sceneObject()).canvasRect();
    Rect vr = CanvasRectOf(viewport.get(), sceneObject());
    // The content's anchored position is in its parent's layout units.
    UiAffine parent = FrameOf(*c->sceneObject()->parent()).toCanvas;
    // The shift below is the wanted edge less the current one, so it works for any anchors and
    // pivot: content 500 wide in a viewport 200 wide at x 0, at position 0.5, gets its left edge
    // at -150.
    Vector2 pos = normalizedPosition();
    // At 0 the content's low end meets the viewport's; at 1 its high end does.
    if (horizontal && cr.width > vr.width && parent.scale.x != 0)
        c->anchoredPosition.x += (vr.x - pos.x * (cr.width - vr.width) - cr.x) / parent.scale.x;
    if (vertical && cr.height > vr.height && parent.scale.y != 0)
        c->anchoredPosition.y += (vr.y - pos.y * (cr.height - vr.height) - cr.y) / parent.scale.y;
}

void ScrollRect::ScrollBy(Vector2 delta) {
    const Vector2 s = Scrollable();
    Vector2 pos = normalizedPosition();
    if (horizontal && s.x > 0) pos.x += delta.x / s.x;
    if (vertical && s.y > 0) pos.y += delta.y / s.y;
    SetNormalizedPosition(pos);
}

Rect ScrollRect::ViewportRect() const {
    return CanvasRectOf(viewport.get(), sceneObject());
}

Vector2 ScrollRect::DeltaToShow(const Rect& r) const {
    const Rect v = ViewportRect();
    const Vector2 s = Scrollable();
    // Along one axis: the low and high edges of the rectangle against the viewport's.
    auto along = [](float lo, float hi, float viewLo, float viewHi) {
        if (hi - lo > viewHi - viewLo) return hi - viewHi;  // too big: its far end first
        if (hi > viewHi) return hi - viewHi;
        if (lo < viewLo) return lo - viewLo;
        return 0.0f;
    };
    Vector2 d{0, 0};
    // The x axis is mirrored so that the left edge takes the role of the top one: an entry at
    // 250..300 in a view of 0..200 becomes -300..-250 against -200..0, giving -100 and, negated, a
    // scroll of 100 to the right.
    if (horizontal && s.x > 0) d.x = -along(-r.xMax(), -r.x, -v.xMax(), -v.x);
    if (vertical && s.y > 0) d.y = along(r.y, r.yMax(), v.y, v.yMax());
    return d;
}

void ScrollRect::BeginDrag(Vector2 point) {
    dragStart_ = point;
    dragStartPosition_ = normalizedPosition();
}

void ScrollRect::Drag(Vector2 point) {
    Vector2 s = Scrollable();
    // An axis that is dragged is worked out from where the drag began, not from the last move, so
    // running into an end does not shift the finger's hold; 30 pixels left with 300 to scroll adds
    // 0.1.
    Vector2 pos = normalizedPosition();
    // The content follows the finger: moving it left shows more of the right.
    if (horizontal && s.x > 0) pos.x = dragStartPosition_.x - (point.x - dragStart_.x) / s.x;
    if (vertical && s.y > 0) pos.y = dragStartPosition_.y - (point.y - dragStart_.y) / s.y;
    SetNormalizedPosition(pos);
}

}  // namespace engine
