/*
 * Turns the bridge's shared records into log text and sets up its receiver object; problems found
 * by the two set-up checks are logged and do not stop the caller.
 */
#include "ads/BaseSDKManager.h"

#include "ads/CallBackSDK.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace spindle {

const char* ConsentDialogStateName(ConsentDialogState state) {
    switch (state) {
        case ConsentDialogState::Applies:
            return "Applies";
        case ConsentDialogState::DoesNotApply:
            return "DoesNotApply";
        case ConsentDialogState::Unknown:
            break;
    }
    // Also reached by a value outside the enumeration, so the caller never gets null.
    return "Unknown";
}

std::string SdkConfiguration::ToString() const {
    // Inside the class the name ConsentDialogState means the member, so it is the stored state
    // that is passed.
    return std::string("SdkConfiguration (ConsentDialogState: ") +
           ConsentDialogStateName(ConsentDialogState) + ")";
}

std::string Reward::ToString() const {
    return "Reward: " + std::to_string(Amount) + " " + Label;
}

void BaseSDKManager::ValidateAdUnitIdentifier(const std::string& adUnitIdentifier,
                                              const std::string& debugPurpose) {
    if (adUnitIdentifier.empty())
        engine::Log::Error("[AppLovin MAX] No MAX Ads Ad Unit ID specified for: " + debugPurpose);
}

// Each call creates another receiver without looking for an earlier one first, so call it once.
void BaseSDKManager::InitCallbacks() {
    engine::SceneObject* receiver = engine::SceneObject::Create("CallBackSDK");
    CallBackSDK* made = receiver->AddComponent<CallBackSDK>();
    // Made while a scene is built, the new receiver claims the instance only when its creation runs:
    // an instance already there is one placed in the scene by hand.
    if (const CallBackSDK* existing = CallBackSDK::Instance(); existing && existing != made)
        engine::Log::Warning(
            "[AppLovin MAX] It looks like you have the CallBackSDK component on a scene object placed by "
            "hand. "
            "The bridge makes its own receiver: please remove the hand-placed one from the scene.");
}

}  // namespace spindle
