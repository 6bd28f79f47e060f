#pragma once
// The paint splat's template and its art: a white blob with droplets drawn on a texture (alpha
// carries the shape, so "_Color" tints it), a transparent material on that texture, and the
// template object that the ball's splat marker copies at each placement.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace spindle {

struct SplatArt {
    std::shared_ptr<engine::Texture> texture;
    std::shared_ptr<engine::Sprite> sprite;      // the whole texture
    std::shared_ptr<engine::Material> material;  // Transparent shading, white "_Color"
};

// Draws the splat picture: an irregular blob with splash arms and a scatter of droplets, soft
// anti-aliased edges, transparent margins. The same seed draws the same picture; the game's
// random sequence is left alone.
SplatArt MakeSplatArt(int size = 128, uint32_t seed = 0x5b1a7u);

// A template object "name" with a mesh holder, a renderer, a decal (the art's material and
// sprite, all layers unless `layerMask` says otherwise, facing limit 90, stand-off 0.009) and the
// splat controller.
engine::SceneObject* BuildSplatTemplate(std::string name = "Splat", uint32_t layerMask = 0xFFFFFFFFu);

}  // namespace spindle
