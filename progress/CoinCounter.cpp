#include "progress/CoinCounter.h"

#include <algorithm>
#include <climits>

#include "feedback/SoundsSystemManager.h"
#include "platform/core/Log.h"
#include "platform/core/OutsideValue.h"
#include "platform/store/PreferenceStore.h"

namespace spindle {

CoinCounter* CoinCounter::Instance() {
    return _instance.get();
}

void CoinCounter::OnCreate() {
    if (CoinCounter* live = _instance.get(); live && live != this) {
        // The app already has its wallet: this one takes no further part (its object is inactive at
        // once, so it is never started) and its object goes at the end of the frame.
        sceneObject()->SetActive(false);
        engine::Destroy(sceneObject());
        return;
    }
    _instance.SetNewest(this);
    engine::DontDestroyOnLoad(sceneObject());
}

void CoinCounter::Start() {
    Reset();
}

int CoinCounter::Coins() const {
    return coinCnt;
}

void CoinCounter::Coins(int value) {
    coinCnt = value;
}

void CoinCounter::AddCoins(int amount) {
    // A balance at int's top stays there: it never wraps to a debt.
    coinCnt = engine::OutsideValue::SaturatingAdd(coinCnt, amount);
    engine::Prefs::SetInt(PELNO_COINS, coinCnt);
    RaiseCoinsUpdated(coinCnt);
    engine::Log::Info("Coin Added " + std::to_string(amount));
    TickCoins(amount);
}

void CoinCounter::TickCoins(int amount) {
    // The coins are heard dropping in one after another, rising a little each: a handful rattles,
    // a large sum rolls for at most kMaxTicks ticks (a second or so) instead of for ever.
    const int ticks = std::min(amount, kMaxTicks);
    for (int i = 0; i < ticks; ++i)
        SoundsSystemManager::IsPitchPlay("Coin", 1.f + 0.02f * static_cast<float>(i),
                                         kTickGap * static_cast<float>(i));
}

void CoinCounter::RemoveCoins(int amount) {
    coinCnt = engine::OutsideValue::SaturatingAdd(coinCnt, -static_cast<int64_t>(amount));
    engine::Prefs::SetInt(PELNO_COINS, coinCnt);
    RaiseCoinsUpdated(coinCnt);
}

void CoinCounter::Reset() {
    // A stored balance that is not an int reads as none stored. One below 0 is kept (the balance is
    // a plain int), but the shop never spends below 0, so it is said once: damage, or an edit.
    coinCnt = engine::Prefs::GetInt(PELNO_COINS, initialCoinCnt);
    engine::OutsideValue::KeptOutOfRange("preference store", PELNO_COINS, coinCnt, 0, INT_MAX);
}

int CoinCounter::CoinsUpdatedAdd(std::function<void(int)> handler) {
    const int token = nextCoinsUpdatedToken++;
    CoinsUpdated[token] = std::move(handler);
    return token;
}

void CoinCounter::CoinsUpdatedRemove(int token) {
    CoinsUpdated.erase(token);
}

void CoinCounter::RaiseCoinsUpdated(int coins) {
    // A handler may subscribe or unsubscribe others while it runs.
    auto handlers = CoinsUpdated;
    for (auto& [token, handler] : handlers)
        if (handler) handler(coins);
}

}  // namespace spindle
