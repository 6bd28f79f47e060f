#pragma once
// Advert configurations for tests whose subject is not advertising: with AdMob live and no unit
// identifiers nothing ever fills, so no advert covers the screen, and each show request the game
// makes reaches AdMob and answers with its not-ready line, which the tests count.

#include <string>

namespace testsupport {

inline std::string UnfilledAdsUrl() {
    return std::string("file://") + SC_SOURCE_DIR + "/tests/support/ads_unfilled.json";
}

inline constexpr const char* kInterstitialRequested = "Interstitial ad is not ready yet.";
inline constexpr const char* kRewardedRequested = "Rewarded ad is not ready yet.";

}  // namespace testsupport
