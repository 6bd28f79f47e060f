#pragma once
// The adapter between the game and the Audience Network ads SDK: banner, interstitial and rewarded
// video placements, a log line for the SDK's callbacks, reloads after a full-screen advert closes,
// hand-overs to AdMob when a load fails while Audience Network is the live network, and the 15-coin
// reward through the ad front when a video is watched to its end (not on the server's answer). Its
// adverts are registered with its own object, so their callbacks arrive on the main thread.

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/services/AudienceNetwork.h"

namespace spindle {

class FacebookAdManager : public engine::ComponentT<FacebookAdManager> {
public:
    enum class ScreenOrientation { Portrait, Landscape };

    static FacebookAdManager* Instance() { return _instance.get(); }

    std::shared_ptr<engine::audience::AdView> adView;
    engine::audience::AdPosition currentAdViewPosition = engine::audience::AdPosition::Bottom;
    ScreenOrientation currentScreenOrientation = ScreenOrientation::Portrait;
    std::shared_ptr<engine::audience::InterstitialAd> interstitialAd;
    bool isLoadedinter = false;  // loaded and not shown yet
    bool didCloseinter = false;
    std::shared_ptr<engine::audience::RewardedVideoAd> rewardedVideoAd;
    bool isLoadedvideo = false;  // loaded and not shown yet
    bool didClosevideo = false;
    std::string Banner_Id, Interstitial_Id, Reward_Id;  // from the remote configuration

    void Load_Banner_Facebook();
    void Destroy_Banner_Facebook();
    void Load_Interstitial_Facebook();
    void Show_Interstitial_Facebook();
    void Load_Reward_Facebook();
    void Show_Reward_Facebook();
    bool Reward_Check_Facebook() const { return isLoadedvideo; }

    void Start() override;

private:
    // The advert on screen is this adapter's: its close (or loss) reaches the ad front once.
    bool interOnScreen = false, videoOnScreen = false;
    void InterstitialGone();
    void VideoGone();

    static inline engine::InstanceSlot<FacebookAdManager> _instance;
};

}  // namespace spindle
