#pragma once
// The ad front: the one object through which the game asks for adverts. At start it downloads the
// remote advert configuration (which network is live, the unit identifiers of both), hands the
// identifiers to the two network adapters and loads an interstitial, a rewarded and an app-open
// advert. Afterwards it routes each load to the live network and each show to the network last asked
// to load that kind, and grants a completed rewarded advert's reward: 15 coins. It paces nothing:
// callers decide when to ask. It lives on an object that survives scene loads; the first one created
// is the instance and stays so. It also holds the four addresses the settings panel's links open.

#include <optional>
#include <string>

#include "platform/core/Coroutine.h"
#include "platform/core/Engine.h"

namespace spindle {

class MainAdManager : public engine::ComponentT<MainAdManager> {
public:
    static MainAdManager* Instance() { return _instance.get(); }

    std::string apiURL;  // address of the remote advert configuration

    // From the remote configuration.
    std::string admobBanner, admobInterstitial, admobReward, appOpenId;
    std::string facebookBanner, facebookInterstitial, facebookReward;
    std::string mainKey;  // the live network: "Admob" or "Facebook"; anything else: none

    // Which network was last asked to load each kind: 0 none yet, 1 AdMob, 2 Audience Network.
    // The adapters write them when they start a load.
    int noAdNoBanner = 0;
    int noAdNoInterstitial = 0;
    int noAdNoReward = 0;

    std::string moreGameUrl;       // the more-games link
    std::string contactUsUrl;      // the contact link
    std::string rateUsUrl;         // the rate link; the package identifier is appended
    std::string privacyPolicyUrl;  // the privacy-policy link

    void Load_Banner_Main();
    void Load_Interstitial_Main();
    void Load_Reward_Main();
    void Show_Interstitial_Main();
    void Show_Reward_Main();
    void Destory_Banner_Main();
    // 15 coins for a rewarded advert watched to its end.
    void UserReward();
    bool IsLoadedReward() const;

    // The remote configuration's eight values, as read from a document; nothing when the document
    // is unusable, with the reason in `why`. A member that is not a string counts as absent (its
    // value empty), with one warning, and the rest is read.
    struct Config {
        std::string liveAds, admobBanner, admobInterstitial, admobRewarded, admobAppOpen;
        std::string fbBanner, fbInterstitial, fbRewarded;
    };
    static std::optional<Config> ParseConfig(const std::string& body, std::string* why);

    // The adapters tell the front when a full-screen advert of theirs opens and closes (main thread);
    // the round controller hears of it.
    void FullScreenOpened(bool isReward);
    void FullScreenClosed(bool isReward);
    // Where the remote configuration stands: still being fetched, read (the loading step ran), or
    // unusable (no adverts this run).
    enum class ConfigState { Pending, Read, Unusable };
    ConfigState configState() const { return config; }
    // A full-screen advert of the game's is on screen.
    bool FullScreenShowing() const { return fullScreenShowing; }
    // Rewards granted in this run.
    int RewardsGranted() const { return rewardsGranted; }

    void OnCreate() override;
    void Start() override;

private:
    engine::Coroutine DownloadConfig();
    void LoadingStep();

    ConfigState config = ConfigState::Pending;
    bool fullScreenShowing = false;
    int rewardsGranted = 0;

    static inline engine::InstanceSlot<MainAdManager> _instance;
};

}  // namespace spindle
