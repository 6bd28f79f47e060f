#pragma once
// A picture on the interface: a sprite, or a plain colour when it has none, multiplied by its
// colour. A filled image shows only a share of itself (fill amount 0..1): a bar that grows from
// one side, or a ring or dial that sweeps around its centre.

#include <memory>

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace engine {

class Image final : public ComponentT<Image, Graphic> {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Where the fill starts. A horizontal fill starts at the left unless this is Right, a vertical
    // one at the bottom unless this is Top; a radial fill starts at any of the four.
    enum class FillOrigin { Bottom, Right, Top, Left };

    std::shared_ptr<Sprite> sprite;
    // Keeps the sprite's proportions, centred in the rectangle, instead of stretching it.
    bool preserveAspect = false;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    FillOrigin fillOrigin = FillOrigin::Bottom;
    bool fillClockwise = true;
    // The part of the picture (0..1 of its rectangle) that is opaque throughout, where known: drawn
    // whole and unfaded, what the interface drew under it there is cut away (a card over a page's
    // full-screen dimming). Empty: none.
    Rect solidPart;

    float fillAmount() const { return fillAmount_; }
    // Kept within 0..1.
    void SetFillAmount(float amount);

    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();

    void Populate(UiDrawList& out, const UiFrame& frame, const Color& tint) override;

private:
    float fillAmount_ = 1;
};

}  // namespace engine
