#pragma once
// Draws a sprite as a flat picture in the world (in the object's x-y plane, sized by the sprite's
// pixels per unit, placed by its pivot), tinted by `color`, over the opaque world, ordered by
// sortingOrder and then back to front.
//
// With a background-gradient material the sprite renderer is the scene's backdrop instead: it is
// drawn first, over the whole view whatever its transform, as the vertical gradient from the
// material's "_Color0" (top) to "_Color1" (bottom) times the sprite's picture, scaled to cover the
// screen with its aspect kept. Without a sprite it is the gradient alone.

#include <memory>

#include "platform/math/Color.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace engine {

class SpriteRenderer : public ComponentT<SpriteRenderer, Renderer> {
public:
    SpriteRenderer() = default;

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;

    // The sprite's rectangle in the object's space (x-y plane, z = 0), pivot at the origin.
    Bounds localBounds() const;
    Bounds bounds() const override;
    // Drawn as the full-screen backdrop (its material's shading is the background gradient).
    bool isBackground() const;

protected:
    Kind kind() const override { return Kind::Sprite; }

private:
    std::shared_ptr<Sprite> sprite_;
};

}  // namespace engine
