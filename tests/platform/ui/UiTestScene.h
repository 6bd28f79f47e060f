#pragma once
// Small builders for interface scenes in tests: a canvas, and widgets placed by their rectangle in
// the parent's canvas pixels (bottom-left origin).

#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace uitest {

inline engine::SceneObject* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    auto* o = engine::SceneObject::Create(name);
    o->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
    o->AddComponent<engine::RectTransform>();
    return o;
}

// An object whose rectangle is `r` inside its parent's rectangle (anchored at the parent's
// bottom-left corner, pivot at its own centre).
inline engine::SceneObject* MakeRect(engine::SceneObject* parent, const std::string& name, engine::Rect r) {
    auto* o = engine::SceneObject::Create(name, parent);
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->sizeDelta = {r.width, r.height};
    rt->anchoredPosition = {r.x + r.width / 2, r.y + r.height / 2};
    return o;
}

inline engine::Image* MakeImage(engine::SceneObject* parent, const std::string& name, engine::Rect r) {
    return MakeRect(parent, name, r)->AddComponent<engine::Image>();
}

// A button with an image, counting its clicks in `*clicks`.
inline engine::Button* MakeButton(engine::SceneObject* parent, const std::string& name, engine::Rect r,
                                  int* clicks) {
    auto* img = MakeImage(parent, name, r);
    auto* b = img->sceneObject()->AddComponent<engine::Button>();
    if (clicks) b->onClick.Add([clicks](engine::SceneObject*) { ++*clicks; });
    return b;
}

}  // namespace uitest
