#pragma once
// A screen-space canvas over the 3D view: the root of an interface tree. Its rectangle is the whole
// logical screen (1080x1920 canvas pixels), seen in the units of its reference resolution, and its
// children are laid out and drawn in hierarchy order; canvases with a higher sorting order draw
// (and take presses) on top of lower ones. A canvas under another canvas is laid out as a plain
// child of the outer one.

#include "platform/ui/RectTransform.h"

namespace engine {

class Canvas final : public ComponentT<Canvas, UiBehaviour> {
public:
    Kind uiKind() const override { return Kind::Canvas; }

    // Both draw over the 3D view on this platform; the mode is kept for the code that sets it.
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    // The resolution the interface was laid out for; the canvas scales its units to the screen
    // by matching its width (0), its height (1) or between the two.
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;

    // Canvas pixels per layout unit.
    float scaleFactor() const;
    // The whole screen in layout units, mapped onto the canvas.
    UiFrame RootFrame() const;

    void OnEnable() override;
    void OnDisable() override;
};

// The outermost enabled canvas at or above `object`, or none.
Canvas* RootCanvasOf(const SceneObject& object);

}  // namespace engine
