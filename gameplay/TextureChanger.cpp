/*
 * Update does nothing until IsEnd() holds, then builds a sprite from the new texture and hands it
 * to the renderer, provided both still exist.
 */
#include "gameplay/TextureChanger.h"

#include "platform/render/Sprite.h"

namespace spindle {

TextureChanger::TextureChanger(engine::SpriteRenderer* ren, std::shared_ptr<engine::Texture> t, float tim,
                               bool isNext)
    : EffectManager(tim, isNext), tex(std::move(t)), sprRen(ren) {}

void TextureChanger::Update() {
    if (!IsEnd()) return;
    engine::SpriteRenderer* ren = sprRen.get();
    if (!ren || !tex) return;
    // Without a sprite shown yet, the whole new texture is taken.
    const auto& current = ren->sprite();
    engine::Rect rect =
        current ? current->rect()
                : engine::Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height()));
    // Keeping the old density with the old rectangle keeps the size in the scene: 200 pixels at
    // 100 per unit stay 2 units.
    float ppu = current ? current->pixelsPerUnit() : 100.0f;
    ren->SetSprite(engine::Sprite::Create(tex, rect, {0.5f, 0.5f}, ppu));
}

}  // namespace spindle
