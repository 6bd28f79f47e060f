#pragma once
// The player's coin wallet: the balance earned from stars and rewarded adverts and spent in the shop.
// One for the whole run of the app, surviving scene loads; a wallet placed by a later scene removes its
// own object. The balance is written under "TALU_COINS" on every add or remove but never saved by the
// wallet: the writes stay pending until another save or the store's flush at background and quit.

#include <functional>
#include <map>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace spindle {

class CoinCounter : public engine::ComponentT<CoinCounter> {
public:
    // The one live wallet, or none.
    static CoinCounter* Instance();

    // The balance of a player with no stored balance yet. Set by the scene.
    int initialCoinCnt = 0;

    // The balance. Writing it changes the balance in memory only: nothing is stored or raised.
    int Coins() const;
    void Coins(int value);

    // Adds (not clamped), writes "TALU_COINS", raises CoinsUpdated, logs "Coin Added <amount>",
    // and ticks once per coin ("Coin", each tick a little higher than the last; a large sum ticks
    // kMaxTicks times).
    void AddCoins(int amount);
    static constexpr int kMaxTicks = 20;
    static constexpr float kTickGap = 0.06f;
    // Takes away without checking the balance (callers check): it may go negative.
    void RemoveCoins(int amount);
    // Back to the stored balance, or initialCoinCnt when none is stored.
    void Reset();

    // CoinsUpdated, raised with the new balance after every add or remove. Subscribing returns the
    // token that unsubscribes. The handlers are shared by every engine of the process: a subscriber
    // that dies with its engine unsubscribes in its OnDestroy.
    static int CoinsUpdatedAdd(std::function<void(int)> handler);
    static void CoinsUpdatedRemove(int token);

    void OnCreate() override;
    void Start() override;

private:
    void RaiseCoinsUpdated(int coins);
    static void TickCoins(int amount);

    int coinCnt = 0;
    static constexpr const char* PELNO_COINS = "TALU_COINS";

    static inline engine::InstanceSlot<CoinCounter> _instance;
    // Starts with a handler that does nothing, so raising it never finds it empty.
    static inline std::map<int, std::function<void(int)>> CoinsUpdated{{0, [](int) {}}};
    static inline int nextCoinsUpdatedToken = 1;
};

}  // namespace spindle
