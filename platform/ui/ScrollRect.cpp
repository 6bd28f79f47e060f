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
    Vector2 pos = normalizedPosition();
    // At 0 the content's low end meets the viewport's; at 1 its high end does.
    if (horizontal && cr.width > vr.width && parent.scale.x != 0)
        c->anchoredPosition.x += (vr.x - pos.x * (cr.width - vr.width) - cr.x) / parent.scale.x;
    if (vertical && cr.height > vr.height && parent.scale.y != 0)
        c->anchoredPosition.y += (vr.y - pos.y * (cr.height - vr.height) - cr.y) / parent.scale.y;
}

void ScrollRect::BeginDrag(Vector2 point) {
    dragStart_ = point;
    dragStartPosition_ = normalizedPosition();
}

void ScrollRect::Drag(Vector2 point) {
    Vector2 s = Scrollable();
    Vector2 pos = normalizedPosition();
    // The content follows the finger: moving it left shows more of the right.
    if (horizontal && s.x > 0) pos.x = dragStartPosition_.x - (point.x - dragStart_.x) / s.x;
    if (vertical && s.y > 0) pos.y = dragStartPosition_.y - (point.y - dragStart_.y) / s.y;
    SetNormalizedPosition(pos);
}

}  // namespace engine
