#pragma once
// Swaps a sprite renderer's picture for another texture once its time is up, keeping the
// rectangle of the sprite it shows.

#include <memory>

#include "gameplay/EffectManager.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

namespace spindle {

class TextureChanger : public EffectManager {
public:
    TextureChanger(engine::SpriteRenderer* ren, std::shared_ptr<engine::Texture> tex, float tim, bool isNext);

    void Update() override;

private:
    std::shared_ptr<engine::Texture> tex;
    engine::Ref<engine::SpriteRenderer> sprRen;
};

}  // namespace spindle
