/*
 * Compares the wallet's balance with the one seen on the previous frame. A rise calls Begin, which
 * fixes the coin count, start point and delay; the rest of Update then works out each coin's
 * place, the count shown and the pill's jump from the single clock age_. No coin keeps state of
 * its own, so a new flight only has to reset that clock.
 */
#include "screens/CoinFlightManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Clock.h"
#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"
#include "progress/CoinCounter.h"

namespace spindle {

void CoinFlightManager::Begin(int from, int to) {
    from_ = from;
    to_ = to;
    count_ = std::clamp(to - from, 1, static_cast<int>(coins.size()));
    age_ = 0;
    source_ = {540, 960};
    delay_ = 0.15f;
    if (const engine::SceneObject* gain = gainFrom.get(); gain && gain->activeInHierarchy()) {
        const engine::Rect r = gain->GetComponent<engine::RectTransform>()->canvasRect();
        source_ = {r.x + r.width / 2, r.y + r.height / 2};
        delay_ = winDelay;
    }
}

void CoinFlightManager::Update() {
    const CoinCounter* wallet = CoinCounter::Instance();
    if (!wallet) return;
    const int balance = wallet->Coins();
    // last_ is -1 until the first reading, so the balance found at startup starts no flight. A
    // gain during a flight restarts it from the old from_: 100 to 110, then 115, counts from 100
    // to 115.
    if (last_ >= 0 && balance > last_) Begin(flying() ? from_ : last_, balance);
    if (balance < last_) age_ = -1;  // spent: nothing flies, the labels show it
    last_ = balance;

    // The closing 0.35 s keeps the counter up after the last landing. With the default timings,
    // five coins of a win take 0.55 + 0.28 + 0.6 + 0.35 = 1.78 s.
    const float total = delay_ + stagger * static_cast<float>(count_ - 1) + flightSeconds + 0.35f;
    if (age_ >= 0) age_ += engine::Time::unscaledDeltaTime();
    if (age_ >= total) age_ = -1;
    if (engine::SceneObject* c = counter.get()) c->SetActive(flying());
    int landed = 0;
    for (size_t i = 0; i < coins.size(); ++i) {
        engine::Image* coin = coins[i].get();
        if (!coin) continue;
        const float t = flying() && static_cast<int>(i) < count_
                            ? (age_ - delay_ - stagger * static_cast<float>(i)) / flightSeconds
                            : -1;
        if (t >= 1) ++landed;
        const bool inAir = t > 0 && t < 1;
        coin->sceneObject()->SetActive(inAir);
        if (!inAir) continue;
        // Up and over in an arc, speeding toward the pill.
        const float e = t * t * (3 - 2 * t);
        const float side = (static_cast<float>(i % 3) - 1) * 120;
        // The sine term is zero at both ends, so the sideways and upward bulge leaves the start
        // and landing points unchanged.
        const engine::Vector2 p{
            engine::Mathf::Lerp(source_.x, target.x, e) + side * std::sin(3.14159265f * t),
            engine::Mathf::Lerp(source_.y, target.y, e) + 160 * std::sin(3.14159265f * t)};
        const float s = 1 - 0.35f * t;
        if (auto* rt = coin->GetComponent<engine::RectTransform>()) rt->Place({0, 0}, {96 * s, 96 * s}, p);
    }
    if (engine::Text* label = counterText.get(); label && flying()) {
        // Multiplying before the integer division makes the last landing give exactly to_: for 100
        // to 110 with four coins, three landed show 107.
        const int shown = from_ + (to_ - from_) * landed / std::max(1, count_);
        label->text = std::to_string(shown);
        // The pill's copy jumps a little as each coin lands.
        const float last =
            age_ - delay_ - stagger * static_cast<float>(std::max(0, landed - 1)) - flightSeconds;
        const float bump = landed > 0 && last >= 0 && last < 0.12f ? 1.12f - last : 1.0f;
        if (engine::SceneObject* c = counter.get()) c->transform().SetLocalScale({bump, bump, 1});
    }
}

}  // namespace spindle
