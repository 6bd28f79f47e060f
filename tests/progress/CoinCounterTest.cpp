/*
 * Plays the coin wallet against a preference file in a temporary directory, with each Launch
 * standing for one run of the process. A scene holding a wallet is loaded, the balance is changed,
 * and the result is read back through the wallet and under the TALU_COINS key. Leaving a Launch's
 * scope without Quit() loses the writes nobody saved, so what the next Launch finds shows which
 * writes reached the file.
 */
#include "progress/CoinCounter.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/core/Log.h"
#include "progress/ManageStat.h"
#include "tests/progress/ProgressTestSupport.h"
#include "tests/support/TempDir.h"

using progresstest::Launch;
using spindle::CoinCounter;

namespace {

struct ProgressCoinCounter : ::testing::Test {
    testsupport::TempDir dir;
    // Built from dir, so it has to stay declared after it. Launches of one test share this path,
    // which is how a balance passes between them.
    std::string file = dir.file("prefs.db");

    // Loads a scene holding a wallet that starts new players with 250 coins, and starts it.
    CoinCounter* StartWallet(Launch& run, const std::string& objectName = "Wallet", int initial = 250) {
        // The initial count is set while the scene is built, ahead of the frame that starts the
        // wallet.
        run.engine().RegisterScene(objectName, [objectName, initial] {
            engine::SceneObject::Create(objectName)->AddComponent<CoinCounter>()->initialCoinCnt = initial;
        });
        run.engine().LoadSceneNow(objectName);
        run.engine().Frame();
        // This is the wallet in charge, not necessarily the one just created: after a second load
        // it is still the first.
        return CoinCounter::Instance();
    }
};

TEST_F(ProgressCoinCounter, AFreshInstallStartsWithTheInitialCoinsAndAddedCoinsSurviveARestart) {
    {
        Launch first(file);
        CoinCounter* wallet = StartWallet(first);
        ASSERT_NE(wallet, nullptr);
        EXPECT_EQ(wallet->Coins(), 250);
        engine::LogCapture log;
        wallet->AddCoins(15);
        EXPECT_EQ(wallet->Coins(), 265);
        EXPECT_TRUE(log.Contains("Coin Added 15"));
        EXPECT_EQ(first.store().GetInt("TALU_COINS"), 265);
        EXPECT_TRUE(first.store().hasPendingWrites());  // the wallet never saves by itself
        // The write of 265 is still pending here; without this call it would be lost with the
        // scope.
        first.Quit();
    }
    Launch later(file);
    EXPECT_EQ(StartWallet(later)->Coins(), 265);
}

TEST_F(ProgressCoinCounter, ItsWritesWaitForSomeoneElsesSave) {
    {
        Launch first(file);
        StartWallet(first)->AddCoins(15);
    }  // killed before any save
    {
        Launch second(file);
        CoinCounter* wallet = StartWallet(second);
        EXPECT_EQ(wallet->Coins(), 250);
        wallet->AddCoins(15);
        // The coins lie in the same store as the level, so saving the store writes both.
        spindle::ManageStat::Instance()->LevelPlayPref(2);  // a setter that saves takes the coins along
    }                                                       // killed
    Launch third(file);
    EXPECT_EQ(StartWallet(third)->Coins(), 265);
}

TEST_F(ProgressCoinCounter, ASecondWalletInANewSceneRemovesItselfAndTheFirstKeepsItsBalance) {
    Launch run(file);
    CoinCounter* first = StartWallet(run, "Wallet");
    first->AddCoins(15);
    // 999 differs from 250 and 265, so a balance taken from the second wallet would show.
    StartWallet(run, "SecondWallet", 999);
    EXPECT_EQ(CoinCounter::Instance(), first);
    EXPECT_EQ(first->Coins(), 265);
    EXPECT_NE(run.engine().FindObject("Wallet"), nullptr);
    EXPECT_EQ(run.engine().FindObject("SecondWallet", true), nullptr);
    EXPECT_EQ(run.store().GetInt("TALU_COINS"), 265);
}

TEST_F(ProgressCoinCounter, BalanceIsNotClampedAndTheSetterStoresAndRaisesNothing) {
    std::vector<int> raised;
    int token = CoinCounter::CoinsUpdatedAdd([&](int coins) { raised.push_back(coins); });
    {
        Launch first(file);
        CoinCounter* wallet = StartWallet(first);
        wallet->RemoveCoins(300);
        EXPECT_EQ(wallet->Coins(), -50);
        EXPECT_EQ(first.store().GetInt("TALU_COINS"), -50);
        wallet->AddCoins(20);
        wallet->Coins(1000);  // what the labels show, nothing more
        EXPECT_EQ(wallet->Coins(), 1000);
        EXPECT_EQ(first.store().GetInt("TALU_COINS"), -30);
        first.Quit();
    }
    // The subscription is not tied to a Launch and its callback refers to a local vector, so it is
    // removed by its token.
    CoinCounter::CoinsUpdatedRemove(token);
    EXPECT_EQ(raised, (std::vector<int>{-50, -30}));
    Launch later(file);
    CoinCounter* wallet = StartWallet(later);
    EXPECT_EQ(wallet->Coins(), -30);  // the last stored value
    wallet->AddCoins(1);              // unsubscribed: not heard
    EXPECT_EQ(raised.size(), 2u);
}

TEST_F(ProgressCoinCounter, TheBalanceSaturatesAtIntsEndsInsteadOfWrapping) {
    Launch run(file);
    CoinCounter* wallet = StartWallet(run, "Wallet", INT_MAX - 5);
    wallet->AddCoins(10);  // the stars of a round on a balance at the top
    EXPECT_EQ(wallet->Coins(), INT_MAX);
    EXPECT_EQ(run.store().GetInt("TALU_COINS"), INT_MAX);
    wallet->Coins(INT_MIN + 1);
    wallet->RemoveCoins(INT_MAX);
    EXPECT_EQ(wallet->Coins(), INT_MIN);
    // INT_MIN cannot be negated within int, so this must not be turned into adding -INT_MIN;
    // INT_MIN - INT_MIN is 0.
    wallet->RemoveCoins(INT_MIN);  // taking away a debt adds, within int
    EXPECT_EQ(wallet->Coins(), 0);
}

}  // namespace
