#pragma once
// Confetti over the level-complete page: each time the page opens, bright paper pieces fall from
// above the screen, fluttering as they drift, and are gone after a few seconds. They take no
// presses. Their own generator, with a fixed seed, so a celebration never moves the game's draws.

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/ui/Image.h"

namespace spindle {

class WinCelebrationManager : public engine::ComponentT<WinCelebrationManager> {
public:
    std::vector<engine::Ref<engine::Image>> pieces;
    float seconds = 3.2f;  // how long the confetti falls

    void OnEnable() override;
    void Update() override;

private:
    struct Piece {
        float x, y, fall, sway, phase, spin, size;
    };
    std::vector<Piece> state_;
    float age_ = -1;
    engine::RandomGenerator rng_{29};
};

}  // namespace spindle
