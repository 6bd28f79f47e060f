#pragma once
// Base of everything an interface object draws (images, text): its colour, whether presses land
// on it, and the triangles it adds to the frame's draw list.

#include <memory>
#include <vector>

#include "platform/math/Color.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/RectTransform.h"

namespace engine {

class Graphic : public UiBehaviour {
public:
    Kind uiKind() const final { return Kind::Graphic; }

    Color color = Color::white();
    // Presses on the object's rectangle land here (and go to the button it belongs to).
    bool raycastTarget = true;

    // Appends this graphic's triangles for the object's frame, its colour multiplied by `tint`
    // (a button's pressed or disabled tint; white otherwise).
    virtual void Populate(UiDrawList& out, const UiFrame& frame, const Color& tint) = 0;

protected:
    // A rectangle of the object's layout space with texture coordinates `uv`, mapped to the canvas.
    static void AddRect(UiDrawList& out, const UiAffine& m, const Rect& local, const Rect& uv, const Color& c,
                        const std::shared_ptr<Texture>& texture);
    // A polygon of layout-space points as a triangle fan around its first point (a convex polygon,
    // or a pie slice from its centre), with the texture coordinates of each point taken from where
    // it lies in `local` mapped onto `uv`.
    static void AddFan(UiDrawList& out, const UiAffine& m, const std::vector<Vector2>& points,
                       const Rect& local, const Rect& uv, const Color& c,
                       const std::shared_ptr<Texture>& texture);
};

}  // namespace engine
