#pragma once
// The receiving end of the native ad-event bridge: the component on the object "CallBackSDK" that
// the native ad-mediation layer sends its event messages to (ForwardEvent, a property string), and
// the twenty class-wide events those messages raise. Every line it writes starts with
// "[AppLovin MAX]". A message without "name", or without a property its event reads, is rejected
// with an error line and raises nothing; so is one over kMessageLimit bytes, with one warning (the
// native layer's events are a few lines long). The first receiver created is the instance and
// survives scene loads; a later one does not replace it.

#include <cstddef>
#include <string>

#include "ads/BaseSDKManager.h"
#include "ads/SdkEvent.h"
#include "platform/core/Engine.h"
#include "platform/device/NativeMessages.h"

namespace spindle {

class CallBackSDK : public engine::ComponentT<CallBackSDK>, public engine::NativeMessageReceiver {
public:
    static CallBackSDK* Instance() { return _instance.get(); }

    static inline SdkEvent<const SdkConfiguration&> SDKInitialized{"Action<SdkConfiguration>"};
    static inline SdkEvent<> variableUpdated{"Action"};
    static inline SdkEvent<const std::string&> bannerAdLoaded{"Action<string>"};
    static inline SdkEvent<const std::string&, int> bannerAdLoadedFail{"Action<string, int>"};
    static inline SdkEvent<const std::string&> bannerAdClick{"Action<string>"};
    static inline SdkEvent<const std::string&> bannerAdExpand{"Action<string>"};
    static inline SdkEvent<const std::string&> bannerAdCollapsed{"Action<string>"};
    static inline SdkEvent<const std::string&> interstitialAdLoaded{"Action<string>"};
    static inline SdkEvent<const std::string&, int> interstitialAdLoadFail{"Action<string, int>"};
    static inline SdkEvent<const std::string&> interstitialAdHide{"Action<string>"};
    static inline SdkEvent<const std::string&> interstitialAdOnScreen{"Action<string>"};
    static inline SdkEvent<const std::string&, int> interstitialAdOnScreenFail{"Action<string, int>"};
    static inline SdkEvent<const std::string&> interstitialAdOnClick{"Action<string>"};
    static inline SdkEvent<const std::string&> rewardedAdLoad{"Action<string>"};
    static inline SdkEvent<const std::string&, int> rewardedAdLoadFail{"Action<string, int>"};
    static inline SdkEvent<const std::string&> rewardedAdOnScreen{"Action<string>"};
    static inline SdkEvent<const std::string&> rewardedAdHide{"Action<string>"};
    static inline SdkEvent<const std::string&> rewardedAdClick{"Action<string>"};
    static inline SdkEvent<const std::string&, int> rewardedAdFailOnScreen{"Action<string, int>"};
    static inline SdkEvent<const std::string&, const Reward&> rewardedAdAccept{"Action<string, Reward>"};

    static constexpr size_t kMessageLimit = size_t{4} << 20;

    // One message from the native layer.
    void ForwardEvent(const std::string& eventPropsStr);

    bool ReceiveNativeMessage(const std::string& method, const std::string& text) override;
    void OnCreate() override;

private:
    static inline engine::InstanceSlot<CallBackSDK> _instance;
};

}  // namespace spindle
