#pragma once
// The backdrop's two-colour gradient: "_Color0" (top) and "_Color1" (bottom) of the background's
// material, set at once or blended over a given time. The round sets it from the level palette.

#include <memory>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"

namespace spindle {

class BackgroundColorManager : public engine::ComponentT<BackgroundColorManager> {
public:
    static BackgroundColorManager* Instance() { return _instance.get(); }

    // "_Color0" := col1, "_Color1" := col2 on the background's material, when it has one.
    void SetColor(const engine::Color& col1, const engine::Color& col2);
    // Blends to the new pair over `time` seconds (at once for 0).
    void ColorChange(const engine::Color& col1, const engine::Color& col2, float time);
    // A 2 s blend to red and black.
    void ColRandom();
    engine::Color Col1Get(int use) const;
    engine::Color Col2Get(int use) const;
    // A colour from hex text "RRGGBB" or "RRGGBBAA", with or without "#" or "0x"; pairs that are
    // missing or not hex read as 0.
    static engine::Color ColorTo(std::string_view col);

    // The material the gradient is written to (the sprite renderer's own instance), or none.
    const std::shared_ptr<engine::Material>& material() const { return colorMaterial; }

    void OnCreate() override;
    void Update() override;

private:
    std::shared_ptr<engine::Material> colorMaterial;
    engine::Color firstColor;
    engine::Color secondColor;
    engine::Color newColorFir;
    engine::Color newColorSec;
    float changeTime = 0;
    float timeSize = 0;

    static inline engine::InstanceSlot<BackgroundColorManager> _instance;
};

}  // namespace spindle
