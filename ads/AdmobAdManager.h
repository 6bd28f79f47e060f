#pragma once
// The adapter between the game and the AdMob ads SDK: banner, interstitial, rewarded, rewarded
// interstitial and app-open placements, a log line for every SDK event, reloads after a full-screen
// advert closes, hand-overs to Audience Network on some failures while AdMob is the live network,
// the 15-coin reward through the ad front, and the app-open advert on each return to the
// foreground while a fresh one (loaded less than 4 hours ago by the device's clock) is held. The
// SDK answers on its own thread: handlers only log there, and hand whatever changes game state to
// the main thread first. The first adapter created is the instance.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/device/LocalDateTime.h"
#include "platform/services/MobileAds.h"

namespace spindle {

class AdmobAdManager : public engine::ComponentT<AdmobAdManager> {
public:
    static AdmobAdManager* Instance() { return _instance.get(); }

    // How long a loaded app-open advert stays usable.
    static constexpr std::chrono::hours APPOPEN_TIMEOUT{4};
    engine::LocalDateTime appOpenExpireTime;  // load time of the held app-open advert + 4 hours
    std::shared_ptr<engine::mobileads::AppOpenAd> appOpenAd;
    std::shared_ptr<engine::mobileads::BannerView> bannerView;
    std::shared_ptr<engine::mobileads::InterstitialAd> interstitialAd;
    std::shared_ptr<engine::mobileads::RewardedAd> rewardedAd;
    std::shared_ptr<engine::mobileads::RewardedInterstitialAd> rewardedInterstitialAd;
    std::string bannerId, interstitialId, rewardId, appOpenId;  // from the remote configuration

    void Load_Banner_Admob();
    void Destory_Banner_Admob();
    void Load_Interstitial_Admob();
    void Show_Interstitial_Admob();
    void Destory_Interstitial_Admob();
    void Load_Reward_Admob();
    void Show_Reward_Admob();
    bool Reward_Check_Admob() const;
    void RequestAndLoadRewardedInterstitialAd();
    void ShowRewardedInterstitialAd();
    void RequestAndLoadAppOpenAd();
    void ShowAppOpenAd();
    void DestroyAppOpenAd();
    bool IsAppOpenAdAvailable() const;
    void OnAppStateChanged(engine::mobileads::AppState state);
    void OpenAdInspector();

    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Shared with the SDK's threads: cleared when the adapter goes, so late answers act on nothing.
    using Alive = std::shared_ptr<AdmobAdManager*>;
    // Runs `act` on the main thread's frame loop, if the adapter still exists by then.
    static void PostTo(const Alive& alive, std::function<void(AdmobAdManager&)> act);
    static void AppStateChanged(const Alive& alive, engine::mobileads::AppState state);
    engine::mobileads::AdRequest NewRequest() const;
    template <class Ad>
    void AttachFullScreenLogs(Ad& ad, const std::string& label, const std::string& paidLabel) const;
    void AttachInterstitial(engine::mobileads::InterstitialAd& ad);
    void AttachRewarded(engine::mobileads::RewardedAd& ad);
    void AttachAppOpen(engine::mobileads::AppOpenAd& ad);

    Alive alive;
    int appStateToken = 0;

    static inline engine::InstanceSlot<AdmobAdManager> _instance;
};

}  // namespace spindle
