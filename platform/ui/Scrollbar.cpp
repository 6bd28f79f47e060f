/*
 * Keeps a value and the handle's anchors in step. UpdateHandle turns the value into anchors and
 * ValueAt does the reverse for a finger position, so the two must change together. Presses and
 * drags go through SetValue, which clamps, moves the handle and then notifies.
 */
#include "platform/ui/Scrollbar.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace engine {

void Scrollbar::SetValue(float v) {
    float old = value_;
    SetValueWithoutNotify(v);
    // Compared after clamping, so pushing past an end already reached runs no handlers.
    if (value_ != old) onValueChanged.Invoke(value_);
}

void Scrollbar::SetValueWithoutNotify(float v) {
    value_ = std::isnan(v) ? 0.0f : Mathf::Clamp01(v);
    UpdateHandle();
}

void Scrollbar::SetSize(float s) {
    size_ = std::isnan(s) ? 0.0f : Mathf::Clamp01(s);
    UpdateHandle();
}

void Scrollbar::UpdateHandle() {
    RectTransform* h = handleRect.get();
    if (!h) return;
    // Value 0.5 with size 0.2 spans 0.4 to 0.6; reversed, value 0 spans 0.8 to 1.
    float start = value_ * (1 - size_);
    if (reversed()) start = 1 - start - size_;
    if (horizontal()) {
        h->anchorMin = {start, 0};
        h->anchorMax = {start + size_, 1};
    } else {
        h->anchorMin = {0, start};
        h->anchorMax = {1, start + size_};
    }
}

float Scrollbar::ValueAt(Vector2 centre) const {
    RectTransform* h = handleRect.get();
    SceneObject* area = h && h->sceneObject() ? h->sceneObject()->parent() : nullptr;
    if (!area) return value_;
    Rect track = FrameOf(*area).canvasRect();
    float length = horizontal() ? track.width : track.height;
    float travel = length * (1 - size_);
    // A handle as long as its track cannot travel, so the value stays.
    if (travel <= 0) return value_;
    float along = horizontal() ? centre.x - track.x : centre.y - track.y;
    // On a track of 100 with size 0.2, centre 50 gives (50 - 10) / 80 = 0.5. The result may lie
    // outside 0..1 until SetValue clamps it.
    float v = (along - length * size_ / 2) / travel;
    return reversed() ? 1 - v : v;
}

void Scrollbar::BeginDrag(Vector2 point) {
    grabOffset_ = 0;
    RectTransform* h = handleRect.get();
    if (!h || !interactable) return;
    // Anchors must match the current value before the press is tested against the handle.
    UpdateHandle();
    Rect handle = h->canvasRect();
    if (handle.Contains(point)) {
        // Grabbed: the handle keeps its place under the finger.
        Vector2 c = handle.center();
        grabOffset_ = horizontal() ? point.x - c.x : point.y - c.y;
    } else {
        SetValue(ValueAt(point));
    }
}

void Scrollbar::Drag(Vector2 point) {
    if (!interactable) return;
    Vector2 centre =
        horizontal() ? Vector2{point.x - grabOffset_, point.y} : Vector2{point.x, point.y - grabOffset_};
    SetValue(ValueAt(centre));
}

}  // namespace engine
