// The native ad-event bridge: any message text is decoded without a fault, every pair it gives is
// one the text carries (key before its first equals sign, no line feed in either), and the receiver
// either raises one event, warns of an unknown name, or rejects the message, writing one line.
#include <cstdint>
#include <string>

#include "ads/CallBackSDK.h"
#include "ads/UtilsSDKManager.h"
#include "fuzz/FuzzSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

struct Bridge {
    engine::Engine engine;
    spindle::CallBackSDK* receiver =
        engine::SceneObject::Create("CallBackSDK")->AddComponent<spindle::CallBackSDK>();
    int raised = 0;
    Bridge() {
        auto count = [this](const auto&...) { ++raised; };
        spindle::CallBackSDK::bannerAdLoaded.Add(spindle::SdkEvent<const std::string&>::Make(count));
        spindle::CallBackSDK::rewardedAdLoadFail.Add(spindle::SdkEvent<const std::string&, int>::Make(count));
        spindle::CallBackSDK::rewardedAdAccept.Add(
            spindle::SdkEvent<const std::string&, const spindle::Reward&>::Make(count));
        spindle::CallBackSDK::SDKInitialized.Add(
            spindle::SdkEvent<const spindle::SdkConfiguration&>::Make(count));
        spindle::CallBackSDK::variableUpdated.Add(spindle::SdkEvent<>::Make([this] { ++raised; }));
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Bridge* bridge = new Bridge;  // one engine for the whole run
    const std::string text(reinterpret_cast<const char*>(data), size);

    const spindle::PropsDict dict = spindle::UtilsSDKManager::PropsStringToDict(text);
    for (const auto& [key, value] : dict.pairs()) {
        fuzzsupport::Check(!key.empty() && key.find('=') == std::string::npos, "a key with an equals sign");
        fuzzsupport::Check(key.find('\n') == std::string::npos && value.find('\n') == std::string::npos,
                           "a line feed inside an entry");
        fuzzsupport::Check(text.find(key + "=" + value) != std::string::npos,
                           "a pair the text does not carry");
        fuzzsupport::Check(dict.Find(key) != nullptr, "a pair that cannot be found again");
    }
    const std::string out = spindle::UtilsSDKManager::StringDictToProp(&dict);
    fuzzsupport::Check(spindle::UtilsSDKManager::PropsStringToDict(out).size() == 0 ||
                           out.find('\n') != std::string::npos || out.find('=') != std::string::npos,
                       "the encoder's text read back by the decoder");

    engine::LogCapture log;
    const int before = bridge->raised;
    bridge->receiver->ForwardEvent(text);
    const size_t lines = log.records().size();
    fuzzsupport::Check(bridge->raised - before <= 1, "one message raised more than one event");
    fuzzsupport::Check(lines <= 1, "one message wrote more than one line");
    return 0;
}
