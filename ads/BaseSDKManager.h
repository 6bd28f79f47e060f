#pragma once
// What the native ad-event bridge shares: the consent dialog state and the SDK configuration that
// "SDKInitialized" carries, the banner positions, the reward record of "rewardedAdAccept", and two
// set-up checks (an ad unit identifier is given; the receiver object exists once).

#include <string>

namespace spindle {

enum class ConsentDialogState { Unknown = 0, Applies = 1, DoesNotApply = 2 };
const char* ConsentDialogStateName(ConsentDialogState state);

enum class BannerPosition { TopLeft, TopCenter, TopRight, Centered, BottomLeft, BottomCenter, BottomRight };

class SdkConfiguration {
public:
    spindle::ConsentDialogState ConsentDialogState = spindle::ConsentDialogState::Unknown;
    std::string ToString() const;
};

struct Reward {
    std::string Label;
    int Amount = 0;
    // "Reward: 20 coins".
    std::string ToString() const;
    bool IsValid() const { return !Label.empty() && Amount > 0; }
};

class BaseSDKManager {
public:
    // An empty identifier is reported as an error naming what it was for.
    static void ValidateAdUnitIdentifier(const std::string& adUnitIdentifier,
                                         const std::string& debugPurpose);
    // Makes the receiver object "CallBackSDK"; warns when one was already placed in the scene.
    static void InitCallbacks();
};

}  // namespace spindle
