/*
 * Works out the sprite's box from its pixel size and pivot, first in the object's space and then
 * in the world.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/render/MeshRenderer.h"

namespace engine {

Bounds SpriteRenderer::localBounds() const {
    if (!sprite_) return Bounds();
    // A 200 pixel wide sprite at 100 pixels per unit is 2 units wide; with pivot x 0.5 it spans -1
    // to 1.
    float ppu = sprite_->pixelsPerUnit() > 0 ? sprite_->pixelsPerUnit() : 100.0f;
    float w = sprite_->rect().width / ppu, h = sprite_->rect().height / ppu;
    Vector3 mn{-sprite_->pivot().x * w, -sprite_->pivot().y * h, 0};
    Bounds b;
    b.SetMinMax(mn, mn + Vector3{w, h, 0});
    return b;
}

Bounds SpriteRenderer::bounds() const {
    return TransformBounds(localBounds(), transform().localToWorldMatrix());
}

bool SpriteRenderer::isBackground() const {
    auto m = sharedMaterial();
    return m && m->shading() == Shading::BackgroundGradient;
}

}  // namespace engine
