/*
 * Start and Changebg both go through Pick, which draws an index into bgSprites and hands that
 * sprite to the renderer. OnCreate must run first, because it seeds the generator.
 */
#include "gameplay/BackgroudManager.h"

#include "platform/core/Log.h"

namespace spindle {

void BackgroudManager::OnCreate() {
    _instance.ClaimIfEmpty(this);
    ran = engine::RandomGenerator(engine::Random::DefaultSeed());
}

engine::Sprite* BackgroudManager::Pick() {
    engine::SpriteRenderer* renderer = spri.get();
    // Returning before the draw leaves the generator's sequence untouched.
    if (!renderer || bgSprites.empty()) return nullptr;
    const auto& sprite = bgSprites[static_cast<size_t>(ran.Range(0, static_cast<int>(bgSprites.size())))];
    renderer->SetSprite(sprite);
    return sprite.get();
}

void BackgroudManager::Start() {
    if (engine::Sprite* s = Pick()) engine::Log::Info("Background " + s->name());
}

// The draw does not leave out the picture now shown, so the same one can come up again.
void BackgroudManager::Changebg() {
    Pick();
}

}  // namespace spindle
