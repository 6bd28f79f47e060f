#pragma once
// Coins that fly to the coin pill whenever the wallet grows (a win's stars, a rewarded advert's
// reward), on an overlay of its own over every page: a few coins leave where the gain was shown
// (the level-complete card's gain, else the middle of the screen) and land on the pill, where a
// copy of it counts the balance up as they arrive. The pages' own coin labels go on showing the
// balance every frame underneath; the overlay hides them only while it counts.

#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace spindle {

class CoinFlightManager : public engine::ComponentT<CoinFlightManager> {
public:
    std::vector<engine::Ref<engine::Image>> coins;  // the flying coins, used in turn
    engine::Ref<engine::SceneObject> counter;       // the pill's copy, over the pages' pill
    engine::Ref<engine::Text> counterText;
    engine::Ref<engine::SceneObject> gainFrom;  // where a win's gain stands (the card's gain pill)
    engine::Vector2 target{98, 1810};           // the pill's coin, canvas units
    float flightSeconds = 0.6f;                 // one coin's way
    float stagger = 0.07f;                      // between coins leaving
    float winDelay = 0.55f;                     // a win's coins wait for its card to grow in

    // A flight is under way (coins in the air or the count not yet settled).
    bool flying() const { return age_ >= 0; }

    void Update() override;

private:
    void Begin(int from, int to);

    int last_ = -1;  // the balance last seen
    int from_ = 0, to_ = 0;
    int count_ = 0;   // coins in this flight
    float age_ = -1;  // seconds since it began
    float delay_ = 0;
    engine::Vector2 source_{540, 960};
};

}  // namespace spindle
