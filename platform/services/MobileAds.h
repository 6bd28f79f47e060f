#pragma once
// The mobile ads SDK (AdMob), simulated: initialisation, the request configuration, the app-state
// notifier, banner views, and interstitial, rewarded, rewarded interstitial and app-open adverts with
// their events. Like the real SDK it answers later and from its own thread: load results, advert
// events, the initialisation callback and app-state changes arrive on the SDK's worker thread, never
// inside the call that caused them. A handler that changes game state must hand that work to the main
// thread first (MobileAds::RunOnMainThread).
//
// Call the static operations (Initialize, the Load functions, the BannerView constructor) on the main
// thread; advert handles may be used from any thread. What loads fill, how long they take, failures
// and how a shown advert plays out come from the network's behaviour (AdNetworkConfig.h); while the
// device has no network every load fails with the SDK's network error (code 2, "Network error.").
//
// Order of a shown full-screen advert: opened, impression, paid (when configured), a click (when
// configured), the reward (rewarded kinds), closed. A failure to show arrives instead of all of them.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/AdEvent.h"

namespace engine::mobileads {

struct AdError {
    int code = 0;
    std::string domain = "com.google.android.gms.ads";
    std::string message;
    int GetCode() const { return code; }
    const std::string& GetMessage() const { return message; }
    std::string ToString() const { return "Code: " + std::to_string(code) + ", Message: " + message; }
};
// Error codes of a failed load.
struct LoadAdError : AdError {
    static constexpr int kInternalError = 0, kInvalidRequest = 1, kNetworkError = 2, kNoFill = 3;
};
// Error codes of a failed show.
struct FullScreenError {
    static constexpr int kInternalError = 0, kAdReused = 1, kAdNotReady = 2, kAppNotForeground = 3;
};
using AdInspectorError = AdError;

struct AdValue {
    enum class Precision { Unknown, Estimated, PublisherProvided, Precise };
    std::string currencyCode;
    int64_t value = 0;  // micro-units of the currency
    Precision precision = Precision::Precise;
};

struct Reward {
    std::string type;
    double amount = 0;
};

class AdRequest {
public:
    AdRequest& AddKeyword(std::string keyword) {
        keywords_.push_back(std::move(keyword));
        return *this;
    }
    const std::vector<std::string>& keywords() const { return keywords_; }

private:
    std::vector<std::string> keywords_;
};

enum class TagForChildDirectedTreatment { Unspecified, True, False };
struct RequestConfiguration {
    TagForChildDirectedTreatment tagForChildDirectedTreatment = TagForChildDirectedTreatment::Unspecified;
    std::vector<std::string> testDeviceIds;
};

struct InitializationStatus {
    bool complete = true;
};

enum class ScreenOrientation { Portrait, Landscape };
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
struct AdSize {
    int width = 320, height = 50;  // density-independent pixels
    static constexpr AdSize Banner() { return {320, 50}; }
};

enum class AppState { Background, Foreground };
const char* AppStateName(AppState state);  // "Background", "Foreground"

class MobileAds {
public:
    static void SetiOSAppPauseOnBackground(bool pause);
    static bool iOSAppPauseOnBackground();
    static void SetRequestConfiguration(const RequestConfiguration& configuration);
    static RequestConfiguration GetRequestConfiguration();
    // The completion handler runs on the SDK's thread once the SDK is ready.
    static void Initialize(std::function<void(const InitializationStatus&)> onComplete);
    static bool IsInitialized();
    // Shows the SDK's inspector; `onClosed` gets an error when it could not open.
    static void OpenAdInspector(std::function<void(const std::optional<AdInspectorError>&)> onClosed);
    // Hands `fn` to the main thread's frame loop, from any thread.
    static void RunOnMainThread(std::function<void()> fn);
};

// The application's moves to the background and back, as the SDK reports them (on its thread).
class AppStateEventNotifier {
public:
    static int Subscribe(std::function<void(AppState)> handler);
    static void Unsubscribe(int token);
};

namespace detail {
struct BannerState;
struct FullScreenState;
}  // namespace detail

struct BannerViewEvents {
    AdEvent<> loaded;
    AdEvent<const LoadAdError&> loadFailed;
    AdEvent<> impressionRecorded, clicked, fullScreenContentOpened, fullScreenContentClosed;
    AdEvent<const AdValue&> paid;
};

// A banner: shown by the SDK once it has loaded, at its position, until hidden or destroyed. It is
// destroyed with its handle at the latest.
class BannerView {
public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    bool IsDestroyed() const;
    float GetHeightInPixels() const;
    float GetWidthInPixels() const;
    const std::string& GetAdUnitID() const;

private:
    std::shared_ptr<detail::BannerState> state_;
    std::shared_ptr<BannerViewEvents> events_;

public:
    AdEvent<>& OnBannerAdLoaded;
    AdEvent<const LoadAdError&>& OnBannerAdLoadFailed;
    AdEvent<>& OnAdImpressionRecorded;
    AdEvent<>& OnAdClicked;
    AdEvent<>& OnAdFullScreenContentOpened;
    AdEvent<>& OnAdFullScreenContentClosed;
    AdEvent<const AdValue&>& OnAdPaid;
};

struct FullScreenAdEvents {
    AdEvent<> opened, closed, impressionRecorded, clicked;
    AdEvent<const AdError&> failedToShow;
    AdEvent<const AdValue&> paid;
};

// What the four full-screen kinds share.
class FullScreenAd {
public:
    explicit FullScreenAd(std::shared_ptr<detail::FullScreenState> state);
    virtual ~FullScreenAd();
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    // Loaded, not shown yet and not destroyed.
    bool CanShowAd() const;
    void Destroy();
    const std::string& GetAdUnitID() const;

protected:
    void ShowWithReward(std::function<void(const Reward&)> onReward);
    Reward RewardItem() const;
    std::shared_ptr<detail::FullScreenState> state_;
    std::shared_ptr<FullScreenAdEvents> events_;

public:
    AdEvent<>& OnAdFullScreenContentOpened;
    AdEvent<>& OnAdFullScreenContentClosed;
    AdEvent<>& OnAdImpressionRecorded;
    AdEvent<>& OnAdClicked;
    AdEvent<const AdError&>& OnAdFullScreenContentFailed;
    AdEvent<const AdValue&>& OnAdPaid;
};

class InterstitialAd : public FullScreenAd {
public:
    using FullScreenAd::FullScreenAd;
    using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd>, std::optional<LoadAdError>)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
    void Show() { ShowWithReward(nullptr); }
};

class RewardedAd : public FullScreenAd {
public:
    using FullScreenAd::FullScreenAd;
    using LoadCallback = std::function<void(std::shared_ptr<RewardedAd>, std::optional<LoadAdError>)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
    // `onEarned` runs on the SDK's thread when the player has earned the reward.
    void Show(std::function<void(const Reward&)> onEarned) { ShowWithReward(std::move(onEarned)); }
    Reward GetRewardItem() const { return RewardItem(); }
};

class RewardedInterstitialAd : public FullScreenAd {
public:
    using FullScreenAd::FullScreenAd;
    using LoadCallback =
        std::function<void(std::shared_ptr<RewardedInterstitialAd>, std::optional<LoadAdError>)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
    void Show(std::function<void(const Reward&)> onEarned) { ShowWithReward(std::move(onEarned)); }
    Reward GetRewardItem() const { return RewardItem(); }
};

class AppOpenAd : public FullScreenAd {
public:
    using FullScreenAd::FullScreenAd;
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd>, std::optional<LoadAdError>)>;
    static void Load(const std::string& adUnitId, ScreenOrientation orientation, const AdRequest& request,
                     LoadCallback callback);
    void Show() { ShowWithReward(nullptr); }
};

// The form of an ad unit identifier: "ca-app-pub-<publisher>/<unit>", both numbers.
bool IsAdUnitId(const std::string& id);

}  // namespace engine::mobileads
