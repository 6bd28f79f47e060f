/*
 * Runs the AdMob placements on one pattern: a load sends a new request, the SDK's answer is logged
 * and, on success, posted to the main thread, where the advert goes into its field and gets its
 * handlers; a show call then uses that field. The banner differs: its view and handlers exist
 * before the load. SDK callbacks reach the adapter through PostTo and the shared alive cell, so
 * OnCreate must run before a load. Interstitial, rewarded and app-open handlers also report to
 * MainAdManager, whose mainKey picks the network for the next load of the first two.
 */
#include "ads/AdmobAdManager.h"

#include "ads/FacebookAdManager.h"
#include "ads/MainAdManager.h"
#include "platform/core/Log.h"
#include "platform/core/OutsideValue.h"
#include "platform/device/Device.h"

namespace spindle {

namespace ma = engine::mobileads;

namespace {

// The unit of the rewarded interstitial is the adapter's own: the remote configuration does not
// carry one.
constexpr const char* kRewardedInterstitialUnit = "ca-app-pub-3940256099942544/5354046379";
constexpr const char* kTestDevice = "3BC348F8069D6160D4FBF9D4D1940A14";
constexpr const char* kKeyword = "casual-game";

void Log(const std::string& line) {
    engine::Log::Info(line);
}

// "{label} (currency: {code}, value: {micros}": the SDK's paid event, written as it has always been.
std::string PaidLine(const std::string& label, const ma::AdValue& v) {
    return label + " (currency: " + v.currencyCode + ", value: " + std::to_string(v.value);
}

// False when there is no front, so a failure then leads to no hand-over, while the close handlers
// take their Facebook branch. The key must match "Admob" exactly, capitals included.
bool AdmobLive() {
    const MainAdManager* front = MainAdManager::Instance();
    return front && front->mainKey == "Admob";
}

MainAdManager* Front() {
    return MainAdManager::Instance();
}

FacebookAdManager* Facebook() {
    return FacebookAdManager::Instance();
}

engine::LocalDateTime LocalNow() {
    return engine::Device::Current().clock().LocalNow();
}

}  // namespace

// Makes the cell that callbacks hold in place of a pointer to the adapter. PostTo and OnDestroy
// dereference it, so this has to run before either; an adapter that does not become the instance
// still gets its own cell.
void AdmobAdManager::OnCreate() {
    _instance.ClaimIfEmpty(this);
    alive = std::make_shared<AdmobAdManager*>(this);
}

// Emptying the cell comes first, so work already queued finds null and does nothing; the copies
// held by callbacks keep the cell itself allocated. This must run on the main thread, where PostTo
// reads the cell, because nothing locks it. A token of 0 means no subscription.
void AdmobAdManager::OnDestroy() {
    *alive = nullptr;
    if (appStateToken) ma::AppStateEventNotifier::Unsubscribe(appStateToken);
    appStateToken = 0;
}

void AdmobAdManager::PostTo(const Alive& alive, std::function<void(AdmobAdManager&)> act) {
    ma::MobileAds::RunOnMainThread([alive, act = std::move(act)] {
        // The cell is read when the queued work runs, not when it is posted, so an adapter
        // destroyed in between is noticed.
        if (AdmobAdManager* self = *alive) act(*self);
    });
}

ma::AdRequest AdmobAdManager::NewRequest() const {
    ma::AdRequest request;
    request.AddKeyword(kKeyword);
    return request;
}

void AdmobAdManager::Start() {
    ma::MobileAds::SetiOSAppPauseOnBackground(true);
    ma::RequestConfiguration config;
    config.tagForChildDirectedTreatment = ma::TagForChildDirectedTreatment::Unspecified;
    // AdMob serves test adverts to the devices listed here. The configuration is set before
    // Initialize, so it already holds once the SDK is ready.
    config.testDeviceIds = {"SIMULATOR", kTestDevice};
    ma::MobileAds::SetRequestConfiguration(config);
    ma::MobileAds::Initialize([](const ma::InitializationStatus&) {
        Log("Initialization complete.");
        ma::MobileAds::RunOnMainThread([] { Log("Initialization complete."); });
    });
    // The callback captures the cell, not this, so a state change arriving after destruction is
    // logged but acts on nothing.
    appStateToken =
        ma::AppStateEventNotifier::Subscribe([a = alive](ma::AppState state) { AppStateChanged(a, state); });
}

// ---------------------------------------------------------------- banner

void AdmobAdManager::Load_Banner_Admob() {
    // The marker goes to 1 as the request is sent, so it records that a load was asked for, not
    // that an advert arrived.
    if (MainAdManager* front = Front()) front->noAdNoBanner = 1;
    Log("Requesting Banner ad.");
    if (bannerView) bannerView->Destroy();
    bannerView = std::make_shared<ma::BannerView>(bannerId, ma::AdSize::Banner(), ma::AdPosition::Bottom);
    ma::BannerView& view = *bannerView;
    // Handlers are attached before LoadAd, so that none of the load's events can come too early to
    // be heard.
    view.OnBannerAdLoaded += [] { Log("Banner ad loaded."); };
    view.OnBannerAdLoadFailed += [a = alive](const ma::LoadAdError& e) {
        Log("Banner ad failed to load with error: " + e.GetMessage());
        PostTo(a, [](AdmobAdManager&) {
            // Checked when the posted work runs: if the live key has changed by then, or no
            // Facebook adapter exists, the failure ends with its log line.
            if (FacebookAdManager* fb = Facebook(); fb && AdmobLive()) fb->Load_Banner_Facebook();
        });
    };
    view.OnAdImpressionRecorded += [] { Log("Banner ad recorded an impression."); };
    view.OnAdClicked += [] { Log("Banner ad recorded a click."); };
    view.OnAdFullScreenContentOpened += [] { Log("Banner ad opening."); };
    view.OnAdFullScreenContentClosed += [] { Log("Banner ad closed."); };
    view.OnAdPaid += [](const ma::AdValue& v) { Log(PaidLine("Banner ad received a paid event.", v)); };
    view.LoadAd(NewRequest());
}

// The destroyed view stays in the field until the next load replaces it, so readers test
// IsDestroyed as well as the pointer.
void AdmobAdManager::Destory_Banner_Admob() {
    if (bannerView) bannerView->Destroy();
}

// ---------------------------------------------------------------- the full-screen kinds

template <class Ad>
void AdmobAdManager::AttachFullScreenLogs(Ad& ad, const std::string& label,
                                          const std::string& paidLabel) const {
    // The labels are captured by copy because the handlers run after this call's arguments are
    // gone.
    ad.OnAdImpressionRecorded += [label] { Log(label + " recorded an impression."); };
    ad.OnAdClicked += [label] { Log(label + " recorded a click."); };
    ad.OnAdPaid += [paidLabel](const ma::AdValue& v) { Log(PaidLine(paidLabel, v)); };
}

// Call it once for each loaded advert: += adds handlers, so a second call on the same one would
// double the log lines, the reports to the front and the loads.
void AdmobAdManager::AttachInterstitial(ma::InterstitialAd& ad) {
    AttachFullScreenLogs(ad, "Interstitial ad", "Interstitial ad received a paid event.");
    ad.OnAdFullScreenContentOpened += [a = alive] {
        Log("Interstitial ad opening.");
        PostTo(a, [](AdmobAdManager&) {
            if (MainAdManager* front = Front()) front->FullScreenOpened(false);
        });
    };
    ad.OnAdFullScreenContentClosed += [a = alive] {
        Log("Interstitial ad closed.");
        PostTo(a, [](AdmobAdManager& self) {
            // The front hears of the closing before the next load starts, and the live key is read
            // after that call, so a change it makes counts. At most one network is asked: AdMob if
            // live, otherwise Facebook, also when there is no front.
            if (MainAdManager* front = Front()) front->FullScreenClosed(false);
            if (AdmobLive())
                self.Load_Interstitial_Admob();
            else if (FacebookAdManager* fb = Facebook())
                fb->Load_Interstitial_Facebook();
        });
    };
    ad.OnAdFullScreenContentFailed += [a = alive](const ma::AdError& e) {
        Log("Interstitial ad failed to show with error: " + e.GetMessage());
        PostTo(a, [](AdmobAdManager&) {
            if (FacebookAdManager* fb = Facebook(); fb && AdmobLive()) fb->Load_Interstitial_Facebook();
        });
    };
}

void AdmobAdManager::AttachRewarded(ma::RewardedAd& ad) {
    AttachFullScreenLogs(ad, "Rewarded ad", "Rewarded ad received a paid event.");
    ad.OnAdFullScreenContentOpened += [a = alive] {
        Log("Rewarded ad opening.");
        PostTo(a, [](AdmobAdManager&) {
            // The argument is true for the rewarded kind and false for interstitial and app-open
            // adverts; the open and close reports of one advert pass the same value.
            if (MainAdManager* front = Front()) front->FullScreenOpened(true);
        });
    };
    ad.OnAdFullScreenContentClosed += [a = alive] {
        Log("Rewarded ad closed.");
        PostTo(a, [](AdmobAdManager& self) {
            if (MainAdManager* front = Front()) front->FullScreenClosed(true);
            if (AdmobLive())
                self.Load_Reward_Admob();
            else if (FacebookAdManager* fb = Facebook())
                fb->Load_Reward_Facebook();
        });
    };
    ad.OnAdFullScreenContentFailed += [a = alive](const ma::AdError& e) {
        Log("Rewarded ad failed to show with error: " + e.GetMessage());
        PostTo(a, [](AdmobAdManager&) {
            if (FacebookAdManager* fb = Facebook(); fb && AdmobLive()) fb->Load_Reward_Facebook();
        });
    };
}

// Unlike the two kinds above, closing starts no new load and a failed show is only logged: the
// next advert comes from a call to RequestAndLoadAppOpenAd.
void AdmobAdManager::AttachAppOpen(ma::AppOpenAd& ad) {
    ad.OnAdFullScreenContentOpened += [a = alive] {
        Log("App open ad opened.");
        PostTo(a, [](AdmobAdManager&) {
            if (MainAdManager* front = Front()) front->FullScreenOpened(false);
        });
    };
    ad.OnAdFullScreenContentClosed += [a = alive] {
        Log("App open ad closed.");
        PostTo(a, [](AdmobAdManager&) {
            if (MainAdManager* front = Front()) front->FullScreenClosed(false);
        });
    };
    ad.OnAdImpressionRecorded += [] { Log("App open ad recorded an impression."); };
    ad.OnAdClicked += [] { Log("App open ad recorded a click."); };
    ad.OnAdFullScreenContentFailed +=
        [](const ma::AdError& e) { Log("App open ad failed to show with error: " + e.GetMessage()); };
    ad.OnAdPaid += [](const ma::AdValue& v) { Log(PaidLine("App open ad received a paid event.", v)); };
}

// ---------------------------------------------------------------- interstitial

void AdmobAdManager::Load_Interstitial_Admob() {
    if (MainAdManager* front = Front()) front->noAdNoInterstitial = 1;
    Log("Requesting Interstitial ad.");
    // The held advert is destroyed before the request, but its pointer stays until a new one is
    // stored, so Show_Interstitial_Admob cannot rely on the pointer alone.
    if (interstitialAd) interstitialAd->Destroy();
    ma::InterstitialAd::Load(
        interstitialId, NewRequest(),
        [a = alive](std::shared_ptr<ma::InterstitialAd> ad, std::optional<ma::LoadAdError> error) {
            if (error) {
                Log("Interstitial ad failed to load with error: " + error->GetMessage());
                return;
            }
            if (!ad) {
                Log("Interstitial ad failed to load.");
                return;
            }
            Log("Interstitial ad loaded.");
            // The lambda's copy of the shared pointer keeps the advert alive until the main thread
            // stores it. Storing and attaching happen in one posted step, so main-thread code
            // never finds a newly stored advert without its handlers.
            PostTo(a, [ad](AdmobAdManager& self) {
                self.interstitialAd = ad;
                self.AttachInterstitial(*ad);
            });
        });
}

void AdmobAdManager::Show_Interstitial_Admob() {
    if (!interstitialAd) {
        Log("Interstitial ad is not ready yet.");
        return;
    }
    // CanShowAd catches what the null test cannot, such as an advert destroyed by a later load;
    // the call then ends without a log line.
    if (interstitialAd->CanShowAd()) interstitialAd->Show();
}

void AdmobAdManager::Destory_Interstitial_Admob() {
    if (interstitialAd) interstitialAd->Destroy();
}

// ---------------------------------------------------------------- rewarded

void AdmobAdManager::Load_Reward_Admob() {
    if (MainAdManager* front = Front()) front->noAdNoReward = 1;
    Log("Requesting Rewarded ad.");
    // The held advert is not destroyed first, so it stays in the field while this request runs and
    // is let go when the new one is stored.
    ma::RewardedAd::Load(
        rewardId, NewRequest(),
        [a = alive](std::shared_ptr<ma::RewardedAd> ad, std::optional<ma::LoadAdError> error) {
            if (error) {
                Log("Rewarded ad failed to load with error: " + error->GetMessage());
                return;
            }
            if (!ad) {
                Log("Rewarded ad failed to load.");
                return;
            }
            Log("Rewarded ad loaded.");
            PostTo(a, [ad](AdmobAdManager& self) {
                self.rewardedAd = ad;
                self.AttachRewarded(*ad);
            });
        });
}

void AdmobAdManager::Show_Reward_Admob() {
    if (!rewardedAd) {
        Log("Rewarded ad is not ready yet.");
        return;
    }
    rewardedAd->Show([a = alive](const ma::Reward& reward) {
        // The amount is copied out because the reward reference belongs to the callback and the
        // post runs later. It is only logged: UserReward takes no amount, so what is granted is up
        // to the front.
        PostTo(a, [amount = reward.amount](AdmobAdManager&) {
            if (MainAdManager* front = Front()) front->UserReward();
            Log("Rewarded ad granted a reward: " + engine::OutsideValue::Text(amount));
        });
    });
}

bool AdmobAdManager::Reward_Check_Admob() const {
    return rewardedAd && rewardedAd->CanShowAd();
}

// ---------------------------------------------------------------- rewarded interstitial

void AdmobAdManager::RequestAndLoadRewardedInterstitialAd() {
    Log("Requesting Rewarded Interstitial ad.");
    ma::RewardedInterstitialAd::Load(
        kRewardedInterstitialUnit, NewRequest(),
        [a = alive](std::shared_ptr<ma::RewardedInterstitialAd> ad, std::optional<ma::LoadAdError> error) {
            if (error) {
                Log("Rewarded interstitial ad failed to load with error: " + error->GetMessage());
                return;
            }
            if (!ad) {
                Log("Rewarded interstitial ad failed to load.");
                return;
            }
            Log("Rewarded interstitial ad loaded.");
            PostTo(a, [ad](AdmobAdManager& self) {
                self.rewardedInterstitialAd = ad;
                // These handlers only write log lines, so they capture nothing and need no post;
                // the front is not told about this kind.
                ad->OnAdFullScreenContentOpened += [] { Log("Rewarded interstitial ad opening."); };
                ad->OnAdFullScreenContentClosed += [] { Log("Rewarded interstitial ad closed."); };
                ad->OnAdFullScreenContentFailed += [](const ma::AdError& e) {
                    Log("Rewarded interstitial ad failed to show with error: " + e.GetMessage());
                };
                self.AttachFullScreenLogs(*ad, "Rewarded interstitial ad",
                                          "Rewarded interstitial ad received a paid event.");
            });
        });
}

void AdmobAdManager::ShowRewardedInterstitialAd() {
    if (!rewardedInterstitialAd) {
        Log("Rewarded interstitial ad is not ready yet.");
        return;
    }
    // This kind grants nothing: the line is all it does.
    rewardedInterstitialAd->Show([](const ma::Reward& reward) {
        Log("Rewarded interstitial granded a reward: " + engine::OutsideValue::Text(reward.amount));
    });
}

// ---------------------------------------------------------------- app open

void AdmobAdManager::RequestAndLoadAppOpenAd() {
    Log("Requesting App Open ad.");
    DestroyAppOpenAd();
    ma::AppOpenAd::Load(appOpenId, ma::ScreenOrientation::Portrait, NewRequest(),
                        [a = alive](std::shared_ptr<ma::AppOpenAd> ad, std::optional<ma::LoadAdError> error) {
                            if (error) {
                                Log("App open ad failed to load with error: " + error->GetMessage());
                                return;
                            }
                            if (!ad) {
                                Log("App open ad failed to load.");
                                return;
                            }
                            Log("App Open ad loaded. Please background the app and return.");
                            PostTo(a, [ad](AdmobAdManager& self) {
                                self.appOpenAd = ad;
                                // Four hours become 14400.0 seconds. They count from this
                                // main-thread step, so an advert stored at 09:30 expires at 13:30.
                                const double timeout = std::chrono::duration<double>(APPOPEN_TIMEOUT).count();
                                self.appOpenExpireTime = LocalNow().AddSeconds(timeout);
                                self.AttachAppOpen(*ad);
                            });
                        });
}

bool AdmobAdManager::IsAppOpenAdAvailable() const {
    // The null test must come first, as it guards the call after it. The limit is exclusive: with
    // an expiry of 13:30:00, 13:29:59 still passes and 13:30:00 does not.
    return appOpenAd && appOpenAd->CanShowAd() && LocalNow() < appOpenExpireTime;
}

void AdmobAdManager::ShowAppOpenAd() {
    if (IsAppOpenAdAvailable()) appOpenAd->Show();
}

void AdmobAdManager::DestroyAppOpenAd() {
    if (appOpenAd) appOpenAd->Destroy();
    // Dropping the pointer makes the availability check fail at once; the old expiry time remains
    // but is read only while an advert is held.
    appOpenAd.reset();
}

void AdmobAdManager::OnAppStateChanged(ma::AppState state) {
    AppStateChanged(alive, state);
}

void AdmobAdManager::AppStateChanged(const Alive& alive, ma::AppState state) {
    Log(std::string("App State is ") + ma::AppStateName(state));
    // Only Foreground leads to an action, and that waits for the main thread.
    PostTo(alive, [state](AdmobAdManager& self) {
        if (state == ma::AppState::Foreground) self.ShowAppOpenAd();
    });
}

void AdmobAdManager::OpenAdInspector() {
    Log("Opening Ad inspector.");
    ma::MobileAds::OpenAdInspector([](const std::optional<ma::AdInspectorError>& error) {
        if (error)
            Log("Ad inspector failed to open with error: " + error->ToString());
        else
            Log("Ad inspector opened successfully.");
    });
}

}  // namespace spindle
