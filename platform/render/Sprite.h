#pragma once
// A picture cut from a texture: a rectangle in texture pixels and a pivot (0..1 of the rectangle).

#include <memory>

#include "platform/math/Rect.h"
#include "platform/render/Texture.h"

namespace engine {

class Sprite : public Object {
public:
    Sprite(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);
    // The whole texture, pivot in the middle.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot,
                                          float pixelsPerUnit = 100.0f);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    const Vector2& pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // The rectangle as texture coordinates (0..1), for projecting the sprite.
    Rect textureRect01() const;

private:
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    Vector2 pivot_;
    float pixelsPerUnit_;
};

}  // namespace engine
