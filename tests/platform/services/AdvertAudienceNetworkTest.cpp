/*
 * Drives banners, interstitials and rewarded videos through a simulated advert network and
 * compares the callbacks they raise with an expected list. A test sets how the network behaves,
 * makes an advert whose handlers write to the shared trace, loads it, runs the engine past the
 * load latency, shows it and runs on past the close time. The lengths given to RunFor therefore
 * have to stay in step with the latencies the fixture sets.
 */
#include "platform/services/AudienceNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/device/Device.h"
#include "platform/services/PhoneServices.h"
#include "tests/platform/services/AdvertTestSupport.h"

using namespace engine;
using namespace engine::audience;

namespace {

constexpr const char* kPlacement = "1234567890123456_7890123456789012";

class AdvertAudienceNetwork : public ::testing::Test {
protected:
    // Loads answer after 0.5, a reward falls due at 2.0 and the advert closes at 3.0, so the tests
    // run 0.6 to see a load and 3.5 to see a whole show. The network gets its behaviour before it
    // is initialised, and the 0.2 run gives initialisation time to finish before a test body
    // starts.
    AdvertAudienceNetwork() {
        AdNetworkBehaviour b;
        for (AdKind k : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded}) {
            auto& kb = b.Kind(k);
            kb.loadLatency = 0.5;
            kb.closeAfter = 3.0;
            kb.rewardAfter = 2.0;
        }
        services.audienceNetwork().SetBehaviour(b);
        AudienceNetworkAds::Initialize();
        engine.RunFor(0.2);
    }
    // Reads the network's current settings into the fixture's copy and returns a reference into
    // that copy, so an edit has no effect until Apply. A second call before Apply would overwrite
    // the first edit; to change several settings, call this once and go through behaviour.Kind for
    // the rest.
    AdKindBehaviour& Kind(AdKind k) {
        behaviour = services.audienceNetwork().behaviour();
        return behaviour.Kind(k);
    }
    void Apply() { services.audienceNetwork().SetBehaviour(behaviour); }

    // Makes an interstitial that traces its callbacks. With a null owner it stays unregistered,
    // which is how a test gets callbacks away from the main thread. The handlers hold the
    // fixture's pointer, and the trace outlives the adverts because those are locals of the test
    // bodies.
    std::unique_ptr<InterstitialAd> Interstitial(SceneObject* owner) {
        auto ad = std::make_unique<InterstitialAd>(kPlacement);
        if (owner) ad->Register(owner);
        ad->InterstitialAdDidLoad += [this] { trace.Add("did load"); };
        ad->InterstitialAdDidFailWithError += [this](const std::string& e) { trace.Add("failed " + e); };
        ad->InterstitialAdWillLogImpression += [this] { trace.Add("impression"); };
        ad->InterstitialAdDidClick += [this] { trace.Add("click"); };
        ad->InterstitialAdDidClose += [this] { trace.Add("did close"); };
        ad->InterstitialAdActivityDestroyed += [this] { trace.Add("activity destroyed"); };
        return ad;
    }
    // As for the interstitial, but a load failure is not traced here; the test that needs it adds
    // its own handler, with a prefix that tells the video's failure from the interstitial's.
    std::unique_ptr<RewardedVideoAd> Video(SceneObject* owner) {
        auto ad = std::make_unique<RewardedVideoAd>(kPlacement, RewardData{"USER_ID", "REWARD_ID"});
        if (owner) ad->Register(owner);
        ad->RewardedVideoAdDidLoad += [this] { trace.Add("did load"); };
        ad->RewardedVideoAdWillLogImpression += [this] { trace.Add("impression"); };
        ad->RewardedVideoAdComplete += [this] { trace.Add("complete"); };
        ad->RewardedVideoAdDidSucceed += [this] { trace.Add("did succeed"); };
        ad->RewardedVideoAdDidFail += [this] { trace.Add("did fail"); };
        ad->RewardedVideoAdDidClose += [this] { trace.Add("did close"); };
        ad->RewardedVideoAdActivityDestroyed += [this] { trace.Add("activity destroyed"); };
        return ad;
    }

    // Members are initialised in the order declared, so the engine has to come first: the device
    // and the services are looked up from it.
    Engine engine;
    Device& device = Device::Of(engine);
    PhoneServices& services = PhoneServices::Of(engine);
    SceneObject* adapter = SceneObject::Create("FacebookAdManager");
    AdNetworkBehaviour behaviour;
    adverttest::Trace trace;
    // Taken while the fixture is built, on the thread that also runs the test body and its frames,
    // so it stands for the main thread in the trace's checks.
    const std::thread::id main = std::this_thread::get_id();
};

TEST_F(AdvertAudienceNetwork, ARegisteredInterstitialAnswersOnTheMainThreadInTheTablesOrder) {
    EXPECT_TRUE(AudienceNetworkAds::IsInitialized());
    auto ad = Interstitial(adapter);
    EXPECT_FALSE(ad->Show()) << "nothing loaded yet";
    ad->LoadAd();
    // LoadAd only starts the load; an answer given inside the call would already be in the trace
    // here.
    EXPECT_TRUE(trace.events().empty());
    engine.RunFor(0.6);
    EXPECT_EQ(trace.events(), (std::vector<std::string>{"did load"}));
    EXPECT_TRUE(ad->Show());
    EXPECT_FALSE(ad->Show()) << "shown once";
    // One second into a show of three the advert is still up; the further 2.5 brings the total to
    // 3.5, past its close.
    engine.RunFor(1.0);
    ASSERT_TRUE(services.adScreen().fullScreen());
    EXPECT_EQ(services.adScreen().fullScreen()->network, "Audience Network");
    engine.RunFor(2.5);
    EXPECT_FALSE(services.adScreen().fullScreen());
    EXPECT_EQ(trace.events(),
              (std::vector<std::string>{"did load", "impression", "did close", "activity destroyed"}));
    EXPECT_TRUE(trace.AllOn(main));
}

TEST_F(AdvertAudienceNetwork, ARewardedVideoCompletesBeforeItCloses) {
    auto ad = Video(adapter);
    ad->LoadAd();
    engine.RunFor(0.6);
    ASSERT_TRUE(ad->Show());
    engine.RunFor(3.5);
    EXPECT_EQ(trace.events(), (std::vector<std::string>{"did load", "impression", "complete", "did succeed",
                                                        "did close", "activity destroyed"}));

    // The server may refuse the reward; the video was still watched.
    Kind(AdKind::Rewarded).serverReward = "fail";
    Apply();
    trace.Clear();
    auto second = Video(adapter);
    second->LoadAd();
    engine.RunFor(0.6);
    second->Show();
    engine.RunFor(3.5);
    EXPECT_EQ(trace.events(), (std::vector<std::string>{"did load", "impression", "complete", "did fail",
                                                        "did close", "activity destroyed"}));
}

TEST_F(AdvertAudienceNetwork, ClosedEarlyOrEndedWithoutACloseAVideoIsNotComplete) {
    // Closing at 1.0 comes before the reward time of 2.0, so neither "complete" nor a server
    // answer may appear, though the run goes on to 3.5.
    Kind(AdKind::Rewarded).earlyCloseAfter = 1.0;
    Apply();
    auto ad = Video(adapter);
    ad->LoadAd();
    engine.RunFor(0.6);
    ad->Show();
    engine.RunFor(3.5);
    EXPECT_EQ(trace.events(),
              (std::vector<std::string>{"did load", "impression", "did close", "activity destroyed"}));

    // The system ends the advert's activity before the video is over and before any close.
    Kind(AdKind::Rewarded).earlyCloseAfter = -1;
    // Goes through the fixture's copy, since calling Kind again would reload the network's
    // settings and lose the line above.
    behaviour.Kind(AdKind::Rewarded).destroyedWithoutClose = true;
    // At the fixture's 2.0 the video would be over before the close time of 3.0. Moving its end to
    // 5.0 puts it after that, and the run of 6.0 passes both, so a late "complete" would be
    // caught.
    behaviour.Kind(AdKind::Rewarded).rewardAfter = 5.0;
    Apply();
    trace.Clear();
    auto second = Video(adapter);
    second->LoadAd();
    engine.RunFor(0.6);
    second->Show();
    engine.RunFor(6.0);
    EXPECT_EQ(trace.events(), (std::vector<std::string>{"did load", "impression", "activity destroyed"}));
}

TEST_F(AdvertAudienceNetwork, CallbacksStopWithTheRegisteredObjectAndUnregisteredAdvertsUseTheSdksThread) {
    auto ad = Interstitial(adapter);
    ad->LoadAd();
    // The load is still pending here, so its answer falls due with the owner already gone and has
    // to be dropped. The adapter pointer must not be used after this, which is why the next advert
    // is made without an owner.
    engine.DestroyImmediate(adapter);
    engine.RunFor(0.6);
    EXPECT_TRUE(trace.events().empty());

    auto loose = Interstitial(nullptr);
    loose->LoadAd();
    engine.RunFor(0.6);
    EXPECT_EQ(trace.events(), (std::vector<std::string>{"did load"}));
    EXPECT_TRUE(trace.AllOff(main));
}

TEST_F(AdvertAudienceNetwork, LoadFailuresCarryTheirText) {
    struct Case {
        const char* name;
        std::function<void(AdKindBehaviour&)> set;
        std::string placement;
        std::string expected;
    } cases[] = {
        {"no fill", [](AdKindBehaviour& b) { b.fillRate = 0; }, kPlacement, "failed No fill"},
        {"error", [](AdKindBehaviour& b) { b.loadError = "Network Error"; }, kPlacement,
         "failed Network Error"},
        {"empty placement", [](AdKindBehaviour&) {}, "", "failed Invalid placement ID: \"\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        trace.Clear();
        // Starts from plain defaults so that one case's fault cannot carry into the next. The
        // latency is cut to 0.1 to fit the 0.2 run, and the case's own change is applied last.
        behaviour = AdNetworkBehaviour{};
        behaviour.Kind(AdKind::Interstitial).loadLatency = 0.1;
        c.set(behaviour.Kind(AdKind::Interstitial));
        Apply();
        auto ad = std::make_unique<InterstitialAd>(c.placement);
        ad->Register(adapter);
        ad->InterstitialAdDidFailWithError += [this](const std::string& e) { trace.Add("failed " + e); };
        ad->LoadAd();
        engine.RunFor(0.2);
        EXPECT_EQ(trace.events(), (std::vector<std::string>{c.expected}));
        EXPECT_FALSE(ad->Show());
    }
}

TEST_F(AdvertAudienceNetwork, WithoutANetworkLoadsFailWithTheNetworkErrorAndLoadAgainOnceItIsBack) {
    auto load = [this] {
        trace.Clear();
        auto ad = Interstitial(adapter);
        ad->LoadAd();
        auto video = Video(adapter);
        video->RewardedVideoAdDidFailWithError +=
            [this](const std::string& e) { trace.Add("video failed " + e); };
        video->LoadAd();
        engine.RunFor(0.6);
        auto events = trace.events();
        // The two loads fall due together and their order is not part of the test, so the events
        // are sorted. Both adverts are locals of the lambda, so the run before this has to be long
        // enough for their answers.
        std::sort(events.begin(), events.end());
        return events;
    };
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(load(), (std::vector<std::string>{"failed Network Error", "video failed Network Error"}));
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(load(), (std::vector<std::string>{"did load", "did load"}));
}

TEST_F(AdvertAudienceNetwork, ABannerShowsAtTheBottomWhenTheGameShowsItAndGoesWhenDisposedOf) {
    // The banner is 50 units high at a base of 160 dots per inch, so at 320 it covers 50 * 320 /
    // 160 = 100 pixels, the height checked below.
    engine.app().screenDpi = 320;
    auto view = std::make_unique<AdView>(kPlacement, AdSize::BannerHeight50);
    view->Register(adapter);
    // The advert is shown from inside its own load callback, so load and impression both fit in
    // one run of 0.6. The handler refers to the local view, which has to outlive that run.
    view->AdViewDidLoad += [&] {
        trace.Add("did load");
        EXPECT_TRUE(view->Show(AdPosition::Bottom));
    };
    view->AdViewWillLogImpression += [this] { trace.Add("impression"); };
    EXPECT_FALSE(view->Show(AdPosition::Bottom));
    view->LoadAd();
    engine.RunFor(0.6);
    EXPECT_EQ(trace.events(), (std::vector<std::string>{"did load", "impression"}));
    ASSERT_EQ(services.adScreen().banners().size(), 1u);
    EXPECT_FLOAT_EQ(services.adScreen().bottomBannerHeight(), 100.f);
    EXPECT_TRUE(view->IsValid());
    view->Dispose();
    EXPECT_FALSE(view->IsValid());
    EXPECT_TRUE(services.adScreen().banners().empty());
}

TEST_F(AdvertAudienceNetwork, TheScreenHoldsOneFullScreenAdvertAtATime) {
    auto a = Interstitial(adapter);
    auto b = Interstitial(adapter);
    a->LoadAd();
    b->LoadAd();
    engine.RunFor(0.6);
    EXPECT_TRUE(a->Show());
    // No frame runs between the two calls, so the screen is claimed inside Show itself. The
    // refusal does not use up the second advert: after 3.5 the first has closed and the second can
    // be shown.
    EXPECT_FALSE(b->Show()) << "the first has claimed the screen";
    engine.RunFor(3.5);
    EXPECT_TRUE(b->Show());
}

}  // namespace
