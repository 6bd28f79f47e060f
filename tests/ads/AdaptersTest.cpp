// The two network adapters and the ad front in the test's own engine, on the simulated SDKs: what
// a request does when nothing is ready, single banners, the rewarded video's coins whatever the
// server says, the fall-back of a failed rewarded load, and the lines of an advert's activity.

#include <gtest/gtest.h>

#include <string>

#include "ads/AdmobAdManager.h"
#include "ads/FacebookAdManager.h"
#include "ads/MainAdManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/services/PhoneServices.h"
#include "platform/store/PreferenceStore.h"
#include "progress/CoinCounter.h"

namespace {

using engine::AdKind;
using spindle::AdmobAdManager;
using spindle::FacebookAdManager;
using spindle::MainAdManager;

constexpr const char* kAdmobUnit = "ca-app-pub-3940256099942544/1033173712";
constexpr const char* kFacebookUnit = "1234567890123456_2222222222222222";

// Gives each test its own store, engine and log, with the ad front and both adapters on one scene
// object. The raw pointers refer to components that belong to the engine's objects, so they must
// not be used once the engine is reset. A test picks the live network by setting front->mainKey.
struct Adapters : ::testing::Test {
    engine::PreferenceStore store{""};
    std::unique_ptr<engine::Engine> engine;
    engine::LogCapture log;
    MainAdManager* front = nullptr;
    AdmobAdManager* admob = nullptr;
    FacebookAdManager* facebook = nullptr;

    Adapters() {
        // The store is made current before the engine exists and, in the destructor, withdrawn
        // only after the engine has gone, so the components have it for their whole life.
        engine::PreferenceStore::SetCurrent(&store);
        engine = std::make_unique<engine::Engine>(engine::EngineConfig{1.0 / 60.0, 7});
        engine::Device::Of(*engine);
        // Coins() goes through CoinCounter::Instance(), so a wallet has to exist before a test
        // counts coins.
        engine::SceneObject::Create("Wallet")->AddComponent<spindle::CoinCounter>();
        engine::SceneObject* o = engine::SceneObject::Create("MainAdManager");
        front = o->AddComponent<MainAdManager>();
        admob = o->AddComponent<AdmobAdManager>();
        facebook = o->AddComponent<FacebookAdManager>();
        admob->interstitialId = admob->rewardId = kAdmobUnit;
        admob->bannerId = "ca-app-pub-3940256099942544/6300978111";
        facebook->Interstitial_Id = facebook->Reward_Id = facebook->Banner_Id = kFacebookUnit;
        Run(0.1);
    }
    ~Adapters() override {
        engine.reset();
        engine::PreferenceStore::SetCurrent(nullptr);
    }
    engine::PhoneServices& services() { return engine::PhoneServices::Of(*engine); }
    void Run(double seconds) { engine->RunFor(seconds); }
    // Reads the simulator's present behaviour, changes one advert kind and writes the whole back,
    // so earlier settings stay: a server answer set in a loop still holds after the loop.
    void Behave(bool audience, AdKind kind, const std::function<void(engine::AdKindBehaviour&)>& change) {
        engine::AdSimulator& sim = audience ? services().audienceNetwork() : services().mobileAds();
        engine::AdNetworkBehaviour b = sim.behaviour();
        change(b.Kind(kind));
        sim.SetBehaviour(b);
    }
    int Coins() const { return spindle::CoinCounter::Instance()->Coins(); }
};

TEST_F(Adapters, AdmobShowsNothingBeforeALoadAndTwoBannerLoadsLeaveOneBanner) {
    front->mainKey = "Admob";
    // These shows go straight to the adapter with nothing loaded: each leaves one log line, and a
    // second later there is still no advert on the screen.
    admob->Show_Interstitial_Admob();
    admob->Show_Reward_Admob();
    EXPECT_EQ(log.Count("Interstitial ad is not ready yet."), 1u);
    EXPECT_EQ(log.Count("Rewarded ad is not ready yet."), 1u);
    Run(1);
    EXPECT_FALSE(services().adScreen().fullScreen());

    front->Load_Banner_Main();
    front->Load_Banner_Main();
    Run(2);
    // Both calls get as far as a request, as the two log lines below show, but one banner is left
    // on the screen.
    EXPECT_EQ(services().adScreen().banners().size(), 1u);
    EXPECT_EQ(front->noAdNoBanner, 1);
    EXPECT_EQ(log.Count("Requesting Banner ad."), 2u);

    // A shown interstitial writes its paid line as it always has, without a closing parenthesis.
    Behave(false, AdKind::Interstitial, [](engine::AdKindBehaviour& b) { b.paidMicros = 1800; });
    front->Load_Interstitial_Main();
    Run(2);
    front->Show_Interstitial_Main();
    Run(0.1);
    EXPECT_TRUE(front->FullScreenShowing());
    EXPECT_TRUE(log.Contains("Interstitial ad received a paid event. (currency: USD, value: 1800"));
    EXPECT_FALSE(log.Contains("value: 1800)"));
}

TEST_F(Adapters, AudienceNetworkLoadsOnAnEarlyInterstitialRequestAndIgnoresAnEarlyRewardedOne) {
    front->mainKey = "Facebook";
    facebook->Show_Reward_Facebook();
    EXPECT_FALSE(log.Contains("Enter Facebook Reward Function")) << "no load is started";
    facebook->Show_Interstitial_Facebook();
    // An early show turns into a load: one load line, the marker at 2, and nothing on the screen
    // 0.1 s later. Once loaded, the advert waits for another show instead of appearing by itself.
    EXPECT_EQ(log.Count("Enter Facebook Interstitial Function"), 1u);
    EXPECT_EQ(front->noAdNoInterstitial, 2);
    Run(0.1);
    EXPECT_FALSE(services().adScreen().fullScreen());
    Run(2);
    ASSERT_TRUE(facebook->isLoadedinter);
    facebook->Show_Interstitial_Facebook();
    // Checked before any engine time passes: the show itself clears the flag, without waiting for
    // the advert to open or close.
    EXPECT_FALSE(facebook->isLoadedinter);
    Run(0.1);
    ASSERT_TRUE(services().adScreen().fullScreen());
    EXPECT_EQ(services().adScreen().fullScreen()->network, "Audience Network");
    // Closed, it is replaced on the live network; a close followed by its activity's end writes
    // no line of a lost advert.
    Run(4);
    EXPECT_TRUE(log.Contains("Facebook Interstitial Ad Close"));
    // One load came from the early request, the other from the close.
    EXPECT_EQ(log.Count("Enter Facebook Interstitial Function"), 2u);
    EXPECT_FALSE(log.Contains("Interstitial activity destroyed without being closed first."));
}

TEST_F(Adapters, AWatchedVideoPaysFifteenCoinsOnceWhateverTheServerSaysAndALostOnePaysNothing) {
    front->mainKey = "Facebook";
    for (const char* server : {"succeed", "fail", "none"}) {
        Behave(true, AdKind::Rewarded, [&](engine::AdKindBehaviour& b) { b.serverReward = server; });
        facebook->Load_Reward_Facebook();
        Run(2);
        ASSERT_TRUE(front->IsLoadedReward()) << server;
        // Taken afresh on each pass, so each of the three videos has to add its own 15 coins, 45
        // in all.
        const int before = Coins();
        front->Show_Reward_Main();
        Run(6);
        EXPECT_EQ(Coins(), before + 15) << server;
    }
    EXPECT_EQ(front->RewardsGranted(), 3);

    // An activity that goes without a close: no coins, and the lines that say the game goes on.
    Behave(true, AdKind::Rewarded, [](engine::AdKindBehaviour& b) {
        // The activity ends without a close, and with the reward put at 10, beyond the 6 seconds
        // run below, nothing is earned first.
        b.destroyedWithoutClose = true;
        b.rewardAfter = 10;
    });
    facebook->Load_Reward_Facebook();
    Run(2);
    const int before = Coins();
    front->Show_Reward_Main();
    Run(6);
    EXPECT_EQ(Coins(), before);
    EXPECT_TRUE(log.Contains("Rewarded video activity destroyed without being closed first."));
    EXPECT_TRUE(log.Contains("Game should resume. User should not get a reward."));
    // The front has to leave its full-screen state without a close as well, or it would go on
    // reporting an advert that is gone.
    EXPECT_FALSE(front->FullScreenShowing());
}

TEST_F(Adapters, WithFacebookLiveAFailedRewardedLoadHandsTheNextShowToAdmob) {
    front->mainKey = "Facebook";
    // Only the Audience Network's rewarded kind fails; AdMob's simulator keeps its behaviour and
    // can step in.
    Behave(true, AdKind::Rewarded, [](engine::AdKindBehaviour& b) { b.loadError = "No fill"; });
    front->Load_Reward_Main();
    // The marker follows the network that serves the next rewarded show: 2 while the Audience
    // Network's load is pending, 1 for AdMob once that load has failed. The test leaves mainKey at
    // "Facebook" throughout.
    EXPECT_EQ(front->noAdNoReward, 2);
    Run(2);
    EXPECT_EQ(front->noAdNoReward, 1);
    EXPECT_TRUE(log.Contains("Facebook Reward Ad Failed : No fill"));
    // Nothing in the test asks AdMob for a load, so the failure has to start it; these two seconds
    // let it finish.
    Run(2);
    EXPECT_TRUE(front->IsLoadedReward()) << "AdMob's rewarded advert is ready";
    front->Show_Reward_Main();
    Run(0.1);
    ASSERT_TRUE(services().adScreen().fullScreen());
    EXPECT_EQ(services().adScreen().fullScreen()->network, "AdMob");
}

}  // namespace
