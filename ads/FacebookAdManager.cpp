/*
 * Runs one banner, one interstitial and one rewarded video at a time through the SDK. Each load
 * first writes 2 into the ad front's counter for that kind, so later shows and banner removal are
 * routed here, then builds a new ad object, attaches its callbacks and starts the request. For the
 * full-screen kinds the load callback raises a loaded flag, the show method uses it up, and the
 * close callback reports to the front and asks for the next advert. The unit identifiers must be
 * set before a load, because they are read when the ad object is built.
 */
#include "ads/FacebookAdManager.h"

#include "ads/AdmobAdManager.h"
#include "ads/MainAdManager.h"
#include "platform/core/Log.h"

namespace spindle {

namespace an = engine::audience;

namespace {

void Log(const std::string& line) {
    engine::Log::Info(line);
}

// Read anew at each call, so a callback compares against the key in force when it fires, not when
// the load began. Without an ad front the key is empty and matches neither network.
std::string LiveKey() {
    const MainAdManager* front = MainAdManager::Instance();
    return front ? front->mainKey : std::string();
}

AdmobAdManager* Admob() {
    return AdmobAdManager::Instance();
}

}  // namespace

void FacebookAdManager::Start() {
    _instance.ClaimIfEmpty(this);
    an::AudienceNetworkAds::Initialize();
}

// ---------------------------------------------------------------- banner

void FacebookAdManager::Load_Banner_Facebook() {
    // Written before the request, so that Destory_Banner_Main reaches this adapter even while the
    // banner is still loading.
    if (MainAdManager* front = MainAdManager::Instance()) front->noAdNoBanner = 2;
    Log("Enter The Banner Load Function");
    // Destroy_Banner_Facebook disposes the view but keeps the pointer, so a non-null pointer does
    // not prove there is a banner to dispose; IsValid is asked as well.
    if (adView && adView->IsValid()) adView->Dispose();
    adView = std::make_shared<an::AdView>(Banner_Id, an::AdSize::BannerHeight50);
    adView->Register(sceneObject());
    currentAdViewPosition = an::AdPosition::Custom;
    engine::Ref<FacebookAdManager> self(this);
    // The callback is stored in the view itself, so holding the view by shared_ptr there would be
    // a cycle that keeps it alive for ever. The weak pointer avoids that.
    std::weak_ptr<an::AdView> view = adView;
    adView->AdViewDidLoad += [self, view] {
        Log("Facebook Banner Ad Loaded");
        FacebookAdManager* me = self.get();
        if (!me) return;
        me->currentScreenOrientation = ScreenOrientation::Portrait;  // the game runs in portrait only
        // A later load replaces adView; if nothing else holds the old view, the lock fails and the
        // outdated banner is not shown.
        if (auto v = view.lock()) v->Show(an::AdPosition::Bottom);
    };
    adView->AdViewDidFailWithError += [](const std::string& error) {
        Log("Facebook Banner Ad Failed : " + error);
        // Only a failure under the live key "Facebook" is handed on; with "Admob" live it is just
        // logged.
        if (AdmobAdManager* admob = Admob(); admob && LiveKey() == "Facebook") admob->Load_Banner_Admob();
    };
    adView->AdViewWillLogImpression += [] { Log("facebook Banner Ad Log Impression"); };
    adView->AdViewDidClick += [] { Log("facebook Banner Ad Click"); };
    adView->LoadAd();
}

void FacebookAdManager::Destroy_Banner_Facebook() {
    if (adView && adView->IsValid()) adView->Dispose();
    Log("Facebook Destory banner Ad");
}

// ---------------------------------------------------------------- interstitial

void FacebookAdManager::InterstitialGone() {
    // Both the close and the activity-destroyed callbacks lead here. The flag lets the first one
    // through and is cleared before the front is called, so a second call returns at once, as does
    // one for an advert that never opened.
    if (!interOnScreen) return;
    interOnScreen = false;
    if (MainAdManager* front = MainAdManager::Instance()) front->FullScreenClosed(false);
}

void FacebookAdManager::VideoGone() {
    if (!videoOnScreen) return;
    videoOnScreen = false;
    // The argument tells the front which kind closed: true for a rewarded video, false for an
    // interstitial.
    if (MainAdManager* front = MainAdManager::Instance()) front->FullScreenClosed(true);
}

void FacebookAdManager::Load_Interstitial_Facebook() {
    if (MainAdManager* front = MainAdManager::Instance()) front->noAdNoInterstitial = 2;
    Log("Enter Facebook Interstitial Function");
    interstitialAd = std::make_shared<an::InterstitialAd>(Interstitial_Id);
    interstitialAd->Register(sceneObject());
    // Callbacks arrive on the main thread and none once this object is gone.
    an::InterstitialAd& ad = *interstitialAd;
    ad.InterstitialAdDidLoad += [this] {
        Log("Facebook Interstitial Ad Loaded");
        // Permits one show. The close mark is reset with it, so that the activity-destroyed
        // callback judges this advert and not the one before.
        isLoadedinter = true;
        didCloseinter = false;
    };
    ad.InterstitialAdDidFailWithError += [](const std::string& error) {
        if (AdmobAdManager* admob = Admob(); admob && LiveKey() == "Facebook")
            admob->Load_Interstitial_Admob();
        Log("Facebook Interstitial Ad Failed :" + error);
    };
    ad.InterstitialAdWillLogImpression += [] { Log("Facebook interstitial Log Impression"); };
    ad.InterstitialAdDidClick += [] { Log("Facebook Interstitial Ad Click"); };
    ad.InterstitialAdDidClose += [this] {
        // Set before anything else, so an activity-destroyed callback that follows a normal close
        // does nothing.
        didCloseinter = true;
        InterstitialGone();
        if (!interstitialAd) return;
        Log("Facebook Interstitial Ad Close");
        interstitialAd->Dispose();
        // The next advert comes from the network that is live now. If an interstitial from here
        // was shown while "Admob" was live, this leads back to AdMob; any key other than
        // "Facebook" takes that branch.
        if (LiveKey() == "Facebook")
            Load_Interstitial_Facebook();
        else if (AdmobAdManager* admob = Admob())
            admob->Load_Interstitial_Admob();
    };
    // Covers an activity that ends without a close callback: the front is told so the game can
    // resume, but no load starts. Since showing cleared isLoadedinter, the next show call starts
    // it.
    ad.InterstitialAdActivityDestroyed += [this] {
        if (didCloseinter) return;
        InterstitialGone();
        Log("Interstitial activity destroyed without being closed first.");
        Log("Game should resume.");
    };
    // Comes last, so that no callback can fire before its handler is attached.
    ad.LoadAd();
}

void FacebookAdManager::Show_Interstitial_Facebook() {
    // With nothing loaded, the call only starts a load and shows nothing; the advert is available
    // to a later call.
    if (!isLoadedinter) {
        Load_Interstitial_Facebook();
        return;
    }
    Log("Facebook Interstitial Show If Condition");
    // The front hears of an opening only when the SDK accepted the show; otherwise no close would
    // follow to undo it.
    if (interstitialAd && interstitialAd->Show()) {
        interOnScreen = true;
        if (MainAdManager* front = MainAdManager::Instance()) front->FullScreenOpened(false);
    }
    // Cleared even when Show returned false, so the next call requests a new advert instead of
    // trying the same one again.
    isLoadedinter = false;
}

// ---------------------------------------------------------------- rewarded video

void FacebookAdManager::Load_Reward_Facebook() {
    if (MainAdManager* front = MainAdManager::Instance()) front->noAdNoReward = 2;
    Log("Enter Facebook Reward Function");
    an::RewardData reward{"USER_ID", "REWARD_ID"};
    rewardedVideoAd = std::make_shared<an::RewardedVideoAd>(Reward_Id, reward);
    rewardedVideoAd->Register(sceneObject());
    an::RewardedVideoAd& ad = *rewardedVideoAd;
    ad.RewardedVideoAdDidLoad += [this] {
        Log("Facebook Reward Ad Load");
        isLoadedvideo = true;
        didClosevideo = false;
    };
    ad.RewardedVideoAdDidFailWithError += [](const std::string& error) {
        if (AdmobAdManager* admob = Admob(); admob && LiveKey() == "Facebook") admob->Load_Reward_Admob();
        Log("Facebook Reward Ad Failed : " + error);
    };
    ad.RewardedVideoAdWillLogImpression += [] { Log("Facebook Reward Ad Log Impression"); };
    ad.RewardedVideoAdDidClick += [] { Log("Facebook Reward Ad Click"); };
    ad.RewardedVideoAdDidSucceed += [] { Log("Facebook Reward Ad Succced"); };
    // The only callback that grants the reward. RewardedVideoAdDidSucceed is merely logged;
    // granting there too could pay twice for one video.
    ad.RewardedVideoAdComplete += [] {
        if (MainAdManager* front = MainAdManager::Instance()) front->UserReward();
        Log("Facebook Reward Ad Complete");
    };
    ad.RewardedVideoAdDidFail += [] { Log("Facebook Reward Ad Sample Failed"); };
    ad.RewardedVideoAdDidClose += [this] {
        didClosevideo = true;
        VideoGone();
        if (!rewardedVideoAd) return;
        Log("Facebook Reward Ad Close");
        rewardedVideoAd->Dispose();
        // Stricter than the interstitial's choice: "Admob" must match exactly, and any other key
        // loads nothing.
        const std::string live = LiveKey();
        if (live == "Facebook")
            Load_Reward_Facebook();
        else if (live == "Admob")
            if (AdmobAdManager* admob = Admob()) admob->Load_Reward_Admob();
    };
    ad.RewardedVideoAdActivityDestroyed += [this] {
        if (didClosevideo) return;
        VideoGone();
        Log("Rewarded video ad destroyed on Android.");
        Log("Rewarded video activity destroyed without being closed first.");
        Log("Game should resume. User should not get a reward.");
    };
    ad.LoadAd();
}

void FacebookAdManager::Show_Reward_Facebook() {
    // Unlike the interstitial, a missing video starts no load here. After an activity lost without
    // a close, a new one has to be requested, for instance through Load_Reward_Main.
    if (!isLoadedvideo) return;
    Log("Facebook Reward Show If Condition");
    if (rewardedVideoAd && rewardedVideoAd->Show()) {
        videoOnScreen = true;
        if (MainAdManager* front = MainAdManager::Instance()) front->FullScreenOpened(true);
    }
    isLoadedvideo = false;
}

}  // namespace spindle
