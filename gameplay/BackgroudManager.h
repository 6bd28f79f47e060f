#pragma once
// Chooses the backdrop's picture: one of bgSprites at random, at start and whenever a new round is
// prepared from a result page. It draws from a generator of its own, so the choice never changes
// the game's other draws (and stays repeatable under a fixed seed).

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace spindle {

class BackgroudManager : public engine::ComponentT<BackgroudManager> {
public:
    // The first one created; later ones leave it.
    static BackgroudManager* Instance() { return _instance.get(); }

    engine::Ref<engine::SpriteRenderer> spri;
    std::vector<std::shared_ptr<engine::Sprite>> bgSprites;

    // Shows another picture chosen at random.
    void Changebg();
    // Does nothing (kept for the callers that name it).
    void ChangeMainBG(int) {}

    void OnCreate() override;
    void Start() override;

private:
    // Shows a random picture; returns it (none without pictures or renderer).
    engine::Sprite* Pick();

    engine::RandomGenerator ran;
    static inline engine::InstanceSlot<BackgroudManager> _instance;
};

}  // namespace spindle
