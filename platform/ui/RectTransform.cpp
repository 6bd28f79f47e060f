/*
 * Computes where interface objects lie on the canvas. FrameOf walks from an object up its parents,
 * then comes back down through ChildFrame, which places a rectangle with LayoutIn and folds the
 * object's scale and position into the mapping to canvas pixels. Frames are not cached, so a
 * changed anchor, size or scale shows in the next query, and asking for a frame costs a walk of
 * the whole parent chain.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "platform/render/UiDrawList.h"
#include "platform/ui/Canvas.h"

namespace engine {

Rect UiAffine::Apply(const Rect& r) const {
    Vector2 a = Apply(Vector2{r.xMin(), r.yMin()});
    Vector2 b = Apply(Vector2{r.xMax(), r.yMax()});
    // A negative scale swaps the corners, hence min and abs: 10 to 30 under scale -1 gives -10 and
    // -30, so x is -30 and the width 20.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

UiAffine UiAffine::Compose(const UiAffine& inner) const {
    return {{scale.x * inner.scale.x, scale.y * inner.scale.y},
            {scale.x * inner.offset.x + offset.x, scale.y * inner.offset.y + offset.y}};
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    SetOffsetMin({left, bottom});
    SetOffsetMax({-right, -top});
}

void RectTransform::Place(Vector2 anchor, Vector2 size, Vector2 position) {
    anchorMin = anchorMax = anchor;
    sizeDelta = size;
    anchoredPosition = position;
}

Vector2 RectTransform::offsetMin() const {
    return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vector2 RectTransform::offsetMax() const {
    return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x),
            anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}

// Moves the low corner and leaves the high one: with size 100, pivot 0.5 and position 0, going
// from -50 to -30 gives size 80 and position 10, so offsetMax stays 50.
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 d = v - offsetMin();
    sizeDelta = sizeDelta - d;
    anchoredPosition = anchoredPosition + Vector2{d.x * (1 - pivot.x), d.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 d = v - offsetMax();
    sizeDelta = sizeDelta + d;
    anchoredPosition = anchoredPosition + Vector2{d.x * pivot.x, d.y * pivot.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Rect parent = sceneObject() && sceneObject()->parent()
                      ? FrameOf(*sceneObject()->parent()).rect
                      : Rect(0, 0, UiDrawList::kCanvasWidth, UiDrawList::kCanvasHeight);
    // The anchors' span already supplies part of the length: 300 wanted across a full span of 400
    // stores -100.
    if (axis == Axis::Horizontal)
        sizeDelta.x = size - parent.width * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = size - parent.height * (anchorMax.y - anchorMin.y);
}

Rect RectTransform::LayoutIn(const Rect& p) const {
    float minX = p.x + p.width * anchorMin.x, maxX = p.x + p.width * anchorMax.x;
    float minY = p.y + p.height * anchorMin.y, maxY = p.y + p.height * anchorMax.y;
    float w = maxX - minX + sizeDelta.x, h = maxY - minY + sizeDelta.y;
    float px = minX + (maxX - minX) * pivot.x + anchoredPosition.x;
    float py = minY + (maxY - minY) * pivot.y + anchoredPosition.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

Rect RectTransform::rect() const {
    Rect r = sceneObject() ? FrameOf(*sceneObject()).rect
                           : LayoutIn({0, 0, UiDrawList::kCanvasWidth, UiDrawList::kCanvasHeight});
    return {-r.width * pivot.x, -r.height * pivot.y, r.width, r.height};
}

Rect RectTransform::canvasRect() const {
    return sceneObject() ? FrameOf(*sceneObject()).canvasRect() : Rect{};
}

UiFrame ChildFrame(const UiFrame& parent, const SceneObject& child, const RectTransform* rt) {
    if (!rt) return parent;
    Rect r = rt->LayoutIn(parent.rect);
    // The object's own scale applies around its pivot, and its local position moves it.
    const Vector3& s = child.transform().localScale();
    const Vector3& t = child.transform().localPosition();
    Vector2 pivot{r.x + r.width * rt->pivot.x, r.y + r.height * rt->pivot.y};
    // The offset holds the pivot still under the scale: pivot 100, scale 0.5 and no move give
    // offset 50, so 100 maps to 100.
    UiAffine local{{s.x, s.y}, {pivot.x + t.x - pivot.x * s.x, pivot.y + t.y - pivot.y * s.y}};
    // The rectangle stays unscaled and the scale lives in the mapping alone, so children are laid
    // out in unscaled units and the scale is not applied twice.
    return {r, parent.toCanvas.Compose(local)};
}

UiFrame FrameOf(const SceneObject& object) {
    std::vector<const SceneObject*> chain;
    for (const SceneObject* o = &object; o; o = o->parent()) chain.push_back(o);
    // Lay out from the outermost canvas down; above it (or without one) the frame is the screen.
    size_t top = chain.size();
    // Scanned from the root end; a disabled canvas is passed over, and top left at chain.size()
    // means none was found.
    for (size_t i = chain.size(); i-- > 0;) {
        if (auto* c = chain[i]->GetComponent<Canvas>(); c && c->enabled()) {
            top = i;
            break;
        }
    }
    UiFrame frame;
    if (top == chain.size()) {
        frame.rect = {0, 0, UiDrawList::kCanvasWidth, UiDrawList::kCanvasHeight};
        // The root object still has to be laid out against the screen here, whereas RootFrame
        // stands for the canvas object itself; either way the loop below starts one level under
        // top.
        top = chain.size() - 1;
        frame = ChildFrame(frame, *chain[top], chain[top]->GetComponent<RectTransform>());
    } else {
        frame = chain[top]->GetComponent<Canvas>()->RootFrame();
    }
    for (size_t i = top; i-- > 0;)
        frame = ChildFrame(frame, *chain[i], chain[i]->GetComponent<RectTransform>());
    return frame;
}

}  // namespace engine
