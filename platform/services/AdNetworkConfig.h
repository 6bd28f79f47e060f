#pragma once
// How the simulated advert networks behave, per network and per kind of advert: whether loads fill,
// how long they take, load and show failures with their messages, how long a shown advert covers
// the screen, when a rewarded advert earns its reward or is closed early, clicks, paid events and the
// banner's height. Read from resources/ad_networks.json, or set by tests.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace engine {

enum class AdKind { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };
// "banner", "interstitial", "rewarded", "rewarded_interstitial", "app_open".
const char* AdKindName(AdKind kind);

struct AdKindBehaviour {
    double fillRate = 1.0;     // chance that a load fills (0: never, 1: always)
    double loadLatency = 0.5;  // seconds of real time until a load answers
    std::string loadError;     // when set, every load fails with this message
    int loadErrorCode = 0;
    bool emptyResult = false;     // a load answers with neither an advert nor an error
    std::string showError;        // when set, every show fails with this message
    double closeAfter = 3.0;      // a shown full-screen advert closes by itself after this long
    double rewardAfter = 2.5;     // rewarded kinds: this long into the show the reward is earned
    double earlyCloseAfter = -1;  // >= 0: the player closes the advert this long into the show
    bool click = false;           // the player taps the advert once while it shows
    std::string rewardType = "coins";
    double rewardAmount = 10;
    int64_t paidMicros = 0;  // > 0: a paid event of this many micro-units follows the impression
    std::string currency = "USD";
    double bannerHeight = 50;              // banners: height in density-independent pixels
    std::string serverReward = "succeed";  // Audience Network rewarded: "succeed", "fail" or "none"
    bool destroyedWithoutClose = false;    // Audience Network: the advert's activity goes without a close
};

struct AdNetworkBehaviour {
    double initLatency = 0.1;
    bool checkUnitIds = true;  // loads with an empty or malformed unit identifier fail, as in the SDKs
    std::map<AdKind, AdKindBehaviour> kinds;
    AdKindBehaviour Get(AdKind kind) const;
    AdKindBehaviour& Kind(AdKind kind) { return kinds[kind]; }
};

struct AdNetworksConfig {
    AdNetworkBehaviour mobileAds;        // "admob" in the file
    AdNetworkBehaviour audienceNetwork;  // "audience_network"

    // Unknown keys and values of the wrong type are errors, so a typing slip does not pass unseen.
    static std::optional<AdNetworksConfig> Parse(const std::string& json, std::string* error);
    static std::optional<AdNetworksConfig> Load(const std::string& path, std::string* error);
};

}  // namespace engine
