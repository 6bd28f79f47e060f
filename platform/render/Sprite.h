#pragma once
// A picture cut from a texture: a rectangle in texture pixels and a pivot (0..1 of the rectangle).
// A deferred sprite is made when it is first used (any of its accessors), like a deferred
// texture: a page can hold all its pictures and paint only those it shows.

#include <functional>
#include <memory>

#include "platform/math/Rect.h"
#include "platform/render/Texture.h"

namespace engine {

class Sprite : public Object {
public:
    Sprite(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
           float pixelsPerUnit = 100.0f);
    // The whole texture, pivot in the middle.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot,
                                          float pixelsPerUnit = 100.0f);
    using Maker = std::function<std::shared_ptr<Sprite>()>;
    // A sprite that `make` makes when it is first used.
    static std::shared_ptr<Sprite> Deferred(std::string name, Maker make);
    bool made() const { return !make_; }

    const std::shared_ptr<Texture>& texture() const { return Made().texture_; }
    const Rect& rect() const { return Made().rect_; }
    const Vector2& pivot() const { return Made().pivot_; }
    float pixelsPerUnit() const { return Made().pixelsPerUnit_; }
    // The rectangle as texture coordinates (0..1), for projecting the sprite.
    Rect textureRect01() const;

private:
    const Sprite& Made() const {
        if (make_) Make();
        return *this;
    }
    void Make() const;

    mutable std::shared_ptr<Texture> texture_;
    mutable Rect rect_;
    mutable Vector2 pivot_;
    mutable float pixelsPerUnit_;
    mutable Maker make_;
};

}  // namespace engine
