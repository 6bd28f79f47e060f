/*
 * Builds sprites either at once from a texture or later from a maker function. A deferred sprite
 * holds placeholder values until an accessor calls Made(), which runs Make() once and takes over
 * the fields of the sprite it returns.
 */
#include "platform/render/Sprite.h"

namespace engine {

Sprite::Sprite(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit)
    : Object(texture ? texture->name() : "Sprite"),
      texture_(std::move(texture)),
      rect_(rect),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit) {}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture) {
    // The size is read before the texture is moved into the new sprite.
    Rect r(0, 0, texture ? static_cast<float>(texture->width()) : 1,
           texture ? static_cast<float>(texture->height()) : 1);
    return std::make_shared<Sprite>(std::move(texture), r, Vector2{0.5f, 0.5f});
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
    return std::make_shared<Sprite>(std::move(texture), rect, pivot, pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::Deferred(std::string name, Maker make) {
    auto s = std::make_shared<Sprite>(nullptr, Rect{0, 0, 1, 1});
    s->SetName(std::move(name));
    s->make_ = std::move(make);
    return s;
}

void Sprite::Make() const {
    // The maker is taken out and make_ cleared before it runs, so an accessor reached meanwhile
    // does not start it again. If it returns nothing, the placeholder 1 x 1 rectangle stays and no
    // retry follows.
    Maker make = std::move(make_);
    make_ = nullptr;
    std::shared_ptr<Sprite> made = make ? make() : nullptr;
    if (!made) return;
    // The result may itself be deferred, and its fields are read directly below.
    made->Made();
    const_cast<Sprite*>(this)->SetName(made->name());
    texture_ = made->texture_;
    rect_ = made->rect_;
    pivot_ = made->pivot_;
    pixelsPerUnit_ = made->pixelsPerUnit_;
}

Rect Sprite::textureRect01() const {
    Made();
    if (!texture_) return {0, 0, 1, 1};
    float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
    return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

}  // namespace engine
