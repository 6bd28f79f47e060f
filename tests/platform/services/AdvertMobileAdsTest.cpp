/*
 * Takes rewarded, interstitial, app-open and banner adverts through load, show and close on a
 * simulated network, and checks the order of their callbacks and the thread they arrive on.
 * Callbacks come on the SDK's thread; a test that wants to keep the loaded advert passes it
 * through RunOnMainThread, and the engine's frames run that work. In headless runs the hand-over
 * finishes within the same frame, while with headless off the worker runs at its own pace and the
 * tests have to wait for it.
 */
#include "platform/services/MobileAds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/device/MainThreadExecutor.h"
#include "platform/services/PhoneServices.h"
#include "tests/platform/services/AdvertTestSupport.h"

using namespace engine;
using namespace engine::mobileads;

namespace {

constexpr const char* kUnit = "ca-app-pub-3940256099942544/1033173712";

// Plays the game's adapter: every callback is traced where it arrives, and anything that keeps state
// is handed to the main thread first.
class AdvertMobileAds : public ::testing::Test {
protected:
    // A load takes 0.5, so 0.6 is enough to see its answer; a reward of 10 falls due at 2.0 and
    // the advert closes at 3.0. Kinds not listed here keep the defaults of AdNetworkBehaviour.
    AdvertMobileAds() {
        AdNetworkBehaviour b;
        for (AdKind k : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded, AdKind::AppOpen}) {
            auto& kb = b.Kind(k);
            kb.loadLatency = 0.5;
            kb.closeAfter = 3.0;
            kb.rewardAfter = 2.0;
            kb.rewardAmount = 10;
        }
        b.initLatency = 0.2;
        services.mobileAds().SetBehaviour(b);
    }
    // Refreshes the fixture's copy from the network and hands out a reference into it. Nothing
    // changes until Apply, and calling this again first would throw away the pending edit, so
    // further edits go through behaviour.Kind.
    AdKindBehaviour& Kind(AdKind k) {
        behaviour = services.mobileAds().behaviour();
        return behaviour.Kind(k);
    }
    void Apply() { services.mobileAds().SetBehaviour(behaviour); }

    template <class Ad>
    void Watch(Ad& ad) {
        ad.OnAdFullScreenContentOpened += [this] { trace.Add("opened"); };
        ad.OnAdImpressionRecorded += [this] { trace.Add("impression"); };
        ad.OnAdClicked += [this] { trace.Add("clicked"); };
        ad.OnAdPaid +=
            [this](const AdValue& v) { trace.Add("paid " + v.currencyCode + " " + std::to_string(v.value)); };
        ad.OnAdFullScreenContentFailed += [this](const AdError& e) {
            trace.Add("failed to show " + std::to_string(e.GetCode()) + " " + e.GetMessage());
        };
        ad.OnAdFullScreenContentClosed += [this] { trace.Add("closed"); };
    }

    // Loads a rewarded advert and returns it, or null if the load failed. The trace gets its entry
    // on the SDK's thread, while the pointer is stored on the main thread.
    std::shared_ptr<RewardedAd> LoadRewarded(const std::string& unit = kUnit) {
        std::shared_ptr<RewardedAd> held;
        RewardedAd::Load(unit, AdRequest().AddKeyword("casual"), [this, &held](auto ad, auto error) {
            trace.Add(ad ? "loaded" : "load failed " + (error ? error->GetMessage() : std::string("(none)")));
            // The task writes to a local of this function, so it has to run before the function
            // returns; the 0.6 run covers the 0.5 latency. If a test raises the latency, this run
            // must grow with it. Capturing the advert by value keeps it alive until the task has
            // run.
            MobileAds::RunOnMainThread([&held, ad] { held = ad; });
        });
        engine.RunFor(0.6);
        return held;
    }

    // The device and the services are references looked up from the engine, so the engine has to
    // stay declared before them.
    Engine engine;
    Device& device = Device::Of(engine);
    PhoneServices& services = PhoneServices::Of(engine);
    AdNetworkBehaviour behaviour;
    adverttest::Trace trace;
    const std::thread::id main = std::this_thread::get_id();
};

TEST_F(AdvertMobileAds, ARewardedAdvertLoadsShowsRewardsAndClosesInOrderOffTheMainThread) {
    auto ad = LoadRewarded();
    ASSERT_TRUE(ad);
    ASSERT_TRUE(ad->CanShowAd());
    EXPECT_EQ(ad->GetRewardItem().type, "coins");
    Watch(*ad);
    ad->Show(
        [this](const Reward& r) { trace.Add("reward " + r.type + " " + std::to_string(int(r.amount))); });
    // The advert is used up as soon as Show is called, before its first callback has arrived.
    EXPECT_FALSE(ad->CanShowAd());
    EXPECT_EQ(trace.events(), (std::vector<std::string>{"loaded"})) << "nothing arrives inside Show";

    // The advert covers the screen for its three seconds; the interface layer can draw it.
    engine.RunFor(1.0);
    const auto& full = services.adScreen().fullScreen();
    ASSERT_TRUE(full);
    EXPECT_EQ(full->network, "AdMob");
    EXPECT_EQ(full->kind, AdKind::Rewarded);
    // One of the three seconds has passed, which leaves 2.0; the margin of 0.05 allows for time
    // moving in whole frames. The reward is due at 2.0, so it is not yet earned at this point.
    EXPECT_NEAR(services.adScreen().SecondsLeft(device.RealElapsed()), 2.0, 0.05);
    EXPECT_FALSE(full->rewardEarned);

    // Brings the show to 4.0, past the reward at 2.0 and the close at 3.0, so the whole sequence
    // is in the trace.
    engine.RunFor(3.0);
    EXPECT_FALSE(services.adScreen().fullScreen());
    EXPECT_EQ(trace.events(),
              (std::vector<std::string>{"loaded", "opened", "impression", "reward coins 10", "closed"}));
    EXPECT_TRUE(trace.AllOff(main));
}

TEST_F(AdvertMobileAds, AWorkerCallbackChangesNothingUntilTheMainThreadRunsIt) {
    services.SetHeadless(false);  // the worker runs freely, as a real SDK's thread does
    int coins = 0;
    // The first promise lets the callback go on, the second tells the test that it has posted its
    // work. The callback's thread id is written before the second is set and read after waiting
    // for it, so the two threads never touch it at once.
    std::promise<void> go, posted;
    auto goSignal = go.get_future().share();
    auto postedSignal = posted.get_future();
    std::thread::id callbackThread;
    RewardedAd::Load(kUnit, AdRequest(), [&](auto ad, auto) {
        // Held until the frame that handed it over has ended. Bounded, so a callback that wrongly
        // arrives on the main thread fails the test instead of hanging it.
        goSignal.wait_for(std::chrono::seconds(10));
        callbackThread = std::this_thread::get_id();
        // Adds to a local of the test, so the frame that runs this task has to come before the
        // test returns.
        MobileAds::RunOnMainThread([&, ad] { coins += ad ? 15 : 0; });
        posted.set_value();
    });
    engine.RunFor(0.55);  // the load answers in one of these frames
    go.set_value();
    ASSERT_EQ(postedSignal.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_NE(callbackThread, main);
    // No frame has run since the callback was let go, so any coins here would mean the work was
    // done on the worker's side and not handed over.
    EXPECT_EQ(coins, 0) << "posted, but the main thread has not run it yet";
    engine.Frame();
    EXPECT_EQ(coins, 15);
}

TEST_F(AdvertMobileAds, HeadlessRunsTakeTheCallbacksReactionInTheSameFrame) {
    int coins = 0;
    int64_t frameLoaded = -1;
    RewardedAd::Load(kUnit, AdRequest(), [&](auto, auto) {
        MobileAds::RunOnMainThread([&] {
            coins += 15;
            frameLoaded = engine.clock().frameCount;
        });
    });
    int64_t due = -1;
    // Stops at the first frame that ran the reaction, or after 100 frames if none does, so a lost
    // callback fails the test and does not hang it.
    while (coins == 0 && engine.clock().frameCount < 100) {
        engine.Frame();
        // Notes the first frame at which the 0.5 latency has passed; the 1e-9 absorbs rounding in
        // the summed frame times. A reaction one frame early would leave this at -1, and one frame
        // late would give a larger frameLoaded, so the equality below catches both.
        if (due < 0 && device.RealElapsed() >= 0.5 - 1e-9) due = engine.clock().frameCount;
    }
    EXPECT_EQ(coins, 15);
    EXPECT_EQ(frameLoaded, due);
}

TEST_F(AdvertMobileAds, LoadsFailWithoutFillOnErrorsAndForMalformedUnits) {
    struct Case {
        const char* name;
        std::function<void(AdKindBehaviour&)> set;
        std::string unit;
        std::string expected;
    } cases[] = {
        {"no fill", [](AdKindBehaviour& b) { b.fillRate = 0; }, kUnit, "load failed 3 No fill."},
        {"error",
         [](AdKindBehaviour& b) {
             b.loadError = "Network error.";
             b.loadErrorCode = 2;
         },
         kUnit, "load failed 2 Network error."},
        {"empty unit", [](AdKindBehaviour&) {}, "", "load failed 1"},
        {"malformed unit", [](AdKindBehaviour&) {}, "admob-interstitial", "load failed 1"},
        {"empty answer", [](AdKindBehaviour& b) { b.emptyResult = true; }, kUnit, "no advert, no error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        trace.Clear();
        // Begins each case from the defaults so that an earlier case's fault does not remain, with
        // a latency of 0.1 that fits the 0.2 run.
        behaviour = AdNetworkBehaviour{};
        behaviour.Kind(AdKind::Interstitial).loadLatency = 0.1;
        c.set(behaviour.Kind(AdKind::Interstitial));
        Apply();
        // Tells three answers apart, because a load can also come back with neither an advert nor
        // an error; the error may only be read after checking that it is there.
        InterstitialAd::Load(c.unit, AdRequest(), [this](auto ad, auto error) {
            if (ad)
                trace.Add("loaded");
            else if (error)
                trace.Add("load failed " + std::to_string(error->GetCode()) + " " + error->GetMessage());
            else
                trace.Add("no advert, no error");
        });
        engine.RunFor(0.2);
        auto events = trace.events();
        ASSERT_EQ(events.size(), 1u);
        // Looks for the expected text at the very start of the event, so the malformed units are
        // checked by their code of 1 and the message after it is left open.
        EXPECT_EQ(events[0].rfind(c.expected, 0), 0u) << events[0];
    }
}

TEST_F(AdvertMobileAds, WithoutANetworkLoadsFailWithTheNetworkErrorAndLoadAgainOnceItIsBack) {
    auto load = [this] {
        trace.Clear();
        InterstitialAd::Load(kUnit, AdRequest(), [this](auto ad, auto error) {
            trace.Add(ad ? "loaded"
                         : "load failed " + std::to_string(error->GetCode()) + " " + error->GetMessage());
        });
        // The banner lives only as long as this lambda call, so its answer has to arrive within
        // the run below.
        BannerView banner(kUnit, AdSize::Banner(), AdPosition::Bottom);
        banner.OnBannerAdLoadFailed += [this](const LoadAdError& e) {
            trace.Add("banner failed " + std::to_string(e.GetCode()) + " " + e.GetMessage());
        };
        banner.OnBannerAdLoaded += [this] { trace.Add("banner loaded"); };
        banner.LoadAd(AdRequest());
        engine.RunFor(0.6);
        auto events = trace.events();
        // Whether the banner or the interstitial answers first is not part of the test; sorting
        // puts "banner ..." ahead of "load ..." in both halves.
        std::sort(events.begin(), events.end());
        return events;
    };
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(load(),
              (std::vector<std::string>{"banner failed 2 Network error.", "load failed 2 Network error."}));
    EXPECT_TRUE(services.adScreen().banners().empty());
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(load(), (std::vector<std::string>{"banner loaded", "loaded"}));
}

TEST_F(AdvertMobileAds, ShowFailuresArriveInsteadOfTheShow) {
    auto ad = LoadRewarded();
    ASSERT_TRUE(ad);
    Watch(*ad);
    // With no reward handler given, the reward that falls due at 2.0 leaves no entry in the trace.
    ad->Show(nullptr);
    engine.RunFor(0.1);
    // Comes 0.1 into the first show, so the failure is traced between that show's impression and
    // its close, and the advert already on screen carries on to its end.
    ad->Show(nullptr);  // an advert is shown once
    engine.RunFor(4.0);
    EXPECT_EQ(trace.events(),
              (std::vector<std::string>{"loaded", "opened", "impression",
                                        "failed to show 1 The ad has already been shown.", "closed"}));

    // The load still succeeds with this setting; the fault comes at Show, in place of "opened",
    // and leaves the screen free. It stays set until cleared, which is why the next part empties
    // it first.
    Kind(AdKind::Rewarded).showError = "Internal error.";
    Apply();
    trace.Clear();
    ad = LoadRewarded();
    ASSERT_TRUE(ad);
    Watch(*ad);
    ad->Show([this](const Reward&) { trace.Add("reward"); });
    engine.RunFor(4.0);
    EXPECT_EQ(trace.events(), (std::vector<std::string>{"loaded", "failed to show 0 Internal error."}));
    EXPECT_FALSE(services.adScreen().fullScreen());

    // In the background nothing can be shown.
    Kind(AdKind::Rewarded).showError.clear();
    Apply();
    trace.Clear();
    ad = LoadRewarded();
    Watch(*ad);
    engine.NotifyAppEvent(AppEvent::Background);
    ad->Show(nullptr);
    engine.RunFor(0.1);
    EXPECT_EQ(trace.events().back(), "failed to show 3 The app must be in the foreground to show an ad.");
    engine.NotifyAppEvent(AppEvent::Foreground);
}

TEST_F(AdvertMobileAds, ClosedBeforeItsRewardARewardedAdvertEarnsNothing) {
    // The close at 1.0 comes before the reward at 2.0, and the run of 4.0 is long enough to show a
    // reward that wrongly came later.
    Kind(AdKind::Rewarded).earlyCloseAfter = 1.0;
    Apply();
    auto ad = LoadRewarded();
    Watch(*ad);
    ad->Show([this](const Reward&) { trace.Add("reward"); });
    engine.RunFor(4.0);
    EXPECT_EQ(trace.events(), (std::vector<std::string>{"loaded", "opened", "impression", "closed"}));

    // The same through the close control the interface draws.
    Kind(AdKind::Rewarded).earlyCloseAfter = -1;
    Apply();
    trace.Clear();
    ad = LoadRewarded();
    Watch(*ad);
    ad->Show([this](const Reward&) { trace.Add("reward"); });
    engine.RunFor(0.5);
    services.adScreen().RequestClose();
    // The screen is free at once, with no frame in between. The advert was up for 0.5 of the 2.0
    // its reward needs, and the run that follows passes that time to show that none is paid.
    EXPECT_FALSE(services.adScreen().fullScreen());
    engine.RunFor(3.0);
    EXPECT_EQ(trace.events(), (std::vector<std::string>{"loaded", "opened", "impression", "closed"}));
}

TEST_F(AdvertMobileAds, PaidEventsAndClicksFollowTheImpression) {
    Kind(AdKind::Interstitial).paidMicros = 1800;
    // Edits the fixture's copy directly, because another call to Kind would reload the settings
    // and drop the paid value set just above.
    behaviour.Kind(AdKind::Interstitial).click = true;
    Apply();
    std::shared_ptr<InterstitialAd> held;
    InterstitialAd::Load(kUnit, AdRequest(),
                         [&](auto ad, auto) { MobileAds::RunOnMainThread([&, ad] { held = ad; }); });
    engine.RunFor(0.6);
    ASSERT_TRUE(held);
    Watch(*held);
    held->Show();
    engine.RunFor(3.5);
    // The amount reaches the handler in the unit it was set in: 1800 in the settings is 1800 in
    // the event, with no conversion.
    EXPECT_EQ(trace.events(),
              (std::vector<std::string>{"opened", "impression", "paid USD 1800", "clicked", "closed"}));
}

TEST_F(AdvertMobileAds, AppOpenAdvertsLoadInPortraitAndShowOnce) {
    std::shared_ptr<AppOpenAd> held;
    AppOpenAd::Load(kUnit, ScreenOrientation::Portrait, AdRequest(),
                    [&](auto ad, auto) { MobileAds::RunOnMainThread([&, ad] { held = ad; }); });
    engine.RunFor(0.6);
    ASSERT_TRUE(held);
    Watch(*held);
    held->Show();
    engine.RunFor(0.1);
    ASSERT_TRUE(services.adScreen().fullScreen());
    EXPECT_EQ(services.adScreen().fullScreen()->kind, AdKind::AppOpen);
    // Together with the 0.1 above this makes 3.1, just past the close at 3.0.
    engine.RunFor(3.0);
    EXPECT_EQ(trace.events(), (std::vector<std::string>{"opened", "impression", "closed"}));
    EXPECT_FALSE(held->CanShowAd());
    // The network keeps a line of text for a load, and this is where the orientation passed to
    // Load can be seen to have arrived.
    auto records = services.mobileAds().records();
    EXPECT_NE(std::find(records.begin(), records.end(), std::string("load app_open ") + kUnit + " portrait"),
              records.end());
}

TEST_F(AdvertMobileAds, BannersShowAtTheBottomOnceLoadedAndASecondReplacesTheFirst) {
    engine.app().screenDpi = 420;
    auto first = std::make_unique<BannerView>(kUnit, AdSize::Banner(), AdPosition::Bottom);
    first->OnBannerAdLoaded += [this] { trace.Add("banner loaded"); };
    first->OnAdImpressionRecorded += [this] { trace.Add("banner impression"); };
    first->LoadAd(AdRequest());
    EXPECT_TRUE(services.adScreen().banners().empty());
    engine.RunFor(0.6);
    ASSERT_EQ(services.adScreen().banners().size(), 1u);
    // The banner is 50 units high at a base of 160 dots per inch, so at 420 it is 50 * 420 / 160 =
    // 131.25 pixels; the screen and the view have to agree on it.
    EXPECT_FLOAT_EQ(services.adScreen().bottomBannerHeight(), 50 * 420 / 160.f);
    EXPECT_FLOAT_EQ(first->GetHeightInPixels(), 50 * 420 / 160.f);
    EXPECT_EQ(trace.events(), (std::vector<std::string>{"banner loaded", "banner impression"}));

    // The game destroys the old view before it makes the next one.
    first->Destroy();
    auto second = std::make_unique<BannerView>(kUnit, AdSize::Banner(), AdPosition::Bottom);
    second->LoadAd(AdRequest());
    // The old banner is gone and the new one has not loaded yet, so nothing shows until the
    // latency has passed.
    EXPECT_TRUE(services.adScreen().banners().empty());
    engine.RunFor(0.6);
    EXPECT_EQ(services.adScreen().banners().size(), 1u);
    // Hiding takes away the height at the bottom but keeps the loaded banner, so Show brings it
    // back without another load or any time passing.
    second->Hide();
    EXPECT_EQ(services.adScreen().bottomBannerHeight(), 0.f);
    second->Show();
    EXPECT_EQ(services.adScreen().banners().size(), 1u);
    second.reset();  // the view goes with its handle
    EXPECT_TRUE(services.adScreen().banners().empty());

    // A banner that fails tells why and shows nothing.
    Kind(AdKind::Banner).fillRate = 0;
    Apply();
    BannerView third(kUnit, AdSize::Banner(), AdPosition::Bottom);
    third.OnBannerAdLoadFailed +=
        [this](const LoadAdError& e) { trace.Add("banner failed " + e.GetMessage()); };
    third.LoadAd(AdRequest());
    engine.RunFor(0.6);
    EXPECT_EQ(trace.events().back(), "banner failed No fill.");
    EXPECT_TRUE(services.adScreen().banners().empty());
}

TEST_F(AdvertMobileAds, InitialisationAndAppStateChangesArriveOnTheSdksThread) {
    MobileAds::SetiOSAppPauseOnBackground(true);
    RequestConfiguration rc;
    rc.testDeviceIds = {"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"};
    MobileAds::SetRequestConfiguration(rc);
    EXPECT_TRUE(MobileAds::iOSAppPauseOnBackground());
    EXPECT_EQ(MobileAds::GetRequestConfiguration().testDeviceIds, rc.testDeviceIds);

    // The answer comes after the init latency of 0.2, so the SDK is not yet initialised right
    // after the call but is after the run of 0.3.
    MobileAds::Initialize([this](const InitializationStatus&) { trace.Add("initialised"); });
    int token = AppStateEventNotifier::Subscribe([this](AppState s) { trace.Add(AppStateName(s)); });
    EXPECT_FALSE(MobileAds::IsInitialized());
    engine.RunFor(0.3);
    EXPECT_TRUE(MobileAds::IsInitialized());
    engine.NotifyAppEvent(AppEvent::Background);
    engine.NotifyAppEvent(AppEvent::Foreground);
    AppStateEventNotifier::Unsubscribe(token);
    // Sent after the subscription has ended, so it must leave no second "Background" in the trace.
    engine.NotifyAppEvent(AppEvent::Background);
    EXPECT_EQ(trace.events(), (std::vector<std::string>{"initialised", "Background", "Foreground"}));
    EXPECT_TRUE(trace.AllOff(main));
}

TEST_F(AdvertMobileAds, TheSdksThreadRunsFreelyInWindowedRuns) {
    // Many adverts at once, with the main thread reading the screen while the worker calls back.
    services.SetHeadless(false);
    // Eight adverts have to be shown one after another, so a short show of 0.2 keeps the number of
    // frames down.
    Kind(AdKind::Interstitial).closeAfter = 0.2;
    Apply();
    // Atomic because the load callbacks count from the worker while the main thread reads. The
    // list of adverts needs no lock, since it is filled and walked only on the main thread.
    std::atomic<int> loaded{0}, closed{0};
    std::vector<std::shared_ptr<InterstitialAd>> ads;
    for (int i = 0; i < 8; ++i)
        InterstitialAd::Load(kUnit, AdRequest(), [&](auto ad, auto) {
            ++loaded;
            MobileAds::RunOnMainThread([&, ad] {
                ad->OnAdFullScreenContentClosed += [&] { ++closed; };
                ads.push_back(ad);
            });
        });
    // Ends once eight adverts have closed, or after 1200 frames, so a lost callback shows up as a
    // wrong count and not as a hang.
    for (int i = 0; i < 1200 && closed < 8; ++i) {
        engine.Frame();
        if (!services.adScreen().busy())
            for (auto& ad : ads)
                if (ad->CanShowAd()) {
                    // Shows at most one advert per frame, and only while the screen is free. An
                    // advert that has been shown no longer passes CanShowAd, so later frames move
                    // on to the next in the list.
                    ad->Show();
                    break;
                }
        // Waits for the worker at the end of each turn. The load callbacks refer to locals of this
        // test, so they have to be finished before it returns.
        services.mobileAds().WaitIdle();
    }
    EXPECT_EQ(loaded, 8);
    EXPECT_EQ(closed, 8);
}

}  // namespace
