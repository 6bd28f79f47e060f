#pragma once
// The Audience Network ads SDK, simulated: initialisation, banner views, interstitials and rewarded
// videos with their callbacks. An advert registered with a scene object delivers its callbacks on the
// main thread, in the services' frame step, and none once that object has been destroyed; an advert
// never registered delivers them on the SDK's own thread, as the real SDK would. Callbacks never
// arrive inside the call that caused them.
//
// Construct adverts and call Register on the main thread. Behaviour (fill, latency, failures, how a
// shown advert plays out) comes from the network's settings (AdNetworkConfig.h); while the device
// has no network every load fails with the SDK's "Network Error".
//
// A shown interstitial: will-log-impression, a click (when configured), then did-close and
// activity-destroyed (only activity-destroyed when the activity goes without a close). A shown
// rewarded video: will-log-impression, a click, complete (the video was watched), did-succeed or
// did-fail (the server's answer on the reward, when configured), did-close, activity-destroyed.

#include <memory>
#include <string>

#include "platform/services/AdEvent.h"

namespace engine {
class SceneObject;
}

namespace engine::audience {

class AudienceNetworkAds {
public:
    static void Initialize();
    static bool IsInitialized();
};

enum class AdSize { BannerHeight50, BannerHeight90, RectangleHeight250 };
enum class AdPosition { Custom, Top, Bottom };

struct RewardData {
    std::string UserId;
    std::string Currency;
};

// The form of a placement identifier: "<application>_<placement>", both numbers.
bool IsPlacementId(const std::string& id);

namespace detail {
struct AdState;
}

struct AdViewEvents {
    AdEvent<> didLoad, willLogImpression, didClick;
    AdEvent<const std::string&> didFailWithError;
};

class AdView {
public:
    AdView(std::string placementId, AdSize size);
    ~AdView();  // disposes of the view
    AdView(const AdView&) = delete;
    AdView& operator=(const AdView&) = delete;

    void Register(SceneObject* owner);
    void LoadAd();
    bool IsValid() const;  // created and not disposed of
    // Puts a loaded banner on the screen; false when it has not loaded or was disposed of.
    bool Show(AdPosition position);
    bool Show(double y);  // custom position: the top edge this many points from the top
    void Dispose();
    const std::string& PlacementId() const;

private:
    std::shared_ptr<detail::AdState> state_;
    std::shared_ptr<AdViewEvents> events_;

public:
    AdEvent<>& AdViewDidLoad;
    AdEvent<const std::string&>& AdViewDidFailWithError;
    AdEvent<>& AdViewWillLogImpression;
    AdEvent<>& AdViewDidClick;
};

struct InterstitialAdEvents {
    AdEvent<> didLoad, willLogImpression, didClick, didClose, activityDestroyed;
    AdEvent<const std::string&> didFailWithError;
};

// What an interstitial and a rewarded video have in common: loading, the validity check, one show,
// disposal. A handle dropped while its advert shows lets the show finish; the SDK keeps what it
// needs.
class FullScreenAd {
public:
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    void Register(SceneObject* owner);
    void LoadAd();
    bool IsValid() const;
    // Shows a loaded advert; false when none is loaded, it was shown already, disposed of, or the
    // screen is taken.
    bool Show();
    void Dispose();
    const std::string& PlacementId() const;

protected:
    explicit FullScreenAd(std::shared_ptr<detail::AdState> state);
    ~FullScreenAd();

    std::shared_ptr<detail::AdState> state_;
};

class InterstitialAd : public FullScreenAd {
public:
    explicit InterstitialAd(std::string placementId);

private:
    std::shared_ptr<InterstitialAdEvents> events_;

public:
    AdEvent<>& InterstitialAdDidLoad;
    AdEvent<const std::string&>& InterstitialAdDidFailWithError;
    AdEvent<>& InterstitialAdWillLogImpression;
    AdEvent<>& InterstitialAdDidClick;
    AdEvent<>& InterstitialAdDidClose;
    AdEvent<>& InterstitialAdActivityDestroyed;
};

struct RewardedVideoAdEvents {
    AdEvent<> didLoad, willLogImpression, didClick, didSucceed, didFail, complete, didClose,
        activityDestroyed;
    AdEvent<const std::string&> didFailWithError;
};

class RewardedVideoAd : public FullScreenAd {
public:
    RewardedVideoAd(std::string placementId, RewardData rewardData = {});

    const RewardData& rewardData() const;

private:
    std::shared_ptr<RewardedVideoAdEvents> events_;

public:
    AdEvent<>& RewardedVideoAdDidLoad;
    AdEvent<const std::string&>& RewardedVideoAdDidFailWithError;
    AdEvent<>& RewardedVideoAdWillLogImpression;
    AdEvent<>& RewardedVideoAdDidClick;
    AdEvent<>& RewardedVideoAdDidSucceed;
    AdEvent<>& RewardedVideoAdDidFail;
    AdEvent<>& RewardedVideoAdComplete;
    AdEvent<>& RewardedVideoAdDidClose;
    AdEvent<>& RewardedVideoAdActivityDestroyed;
};

}  // namespace engine::audience
