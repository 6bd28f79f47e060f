/*
 * Turns text messages from the native ad layer into typed events. ReceiveNativeMessage passes the
 * text to ForwardEvent, which parses it into properties, finds the event by its name, checks that
 * the properties it needs are there and calls Raise, which logs and then calls the subscribers one
 * after another on the same thread. A message that is too long, incomplete or unknown is logged
 * and raises nothing, so subscribers can count on those properties being present, though not on
 * their values.
 */
#include "ads/CallBackSDK.h"

#include <charconv>
#include <optional>
#include <type_traits>

#include "ads/UtilsSDKManager.h"
#include "platform/core/Log.h"

namespace spindle {

namespace {

constexpr const char* kTag = "[AppLovin MAX] ";

// An integer as the native layer writes it; anything that does not parse is 0.
int ParseInt(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    // from_chars takes a minus sign but not a plus, so a leading plus is removed here.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be used up and fit an int: "12" gives 12, while "12a" and "3000000000"
    // give 0.
    return ec == std::errc() && end == s.data() + s.size() ? v : 0;
}

// Texts from the native layer go to the log as they came: the log escapes what a reader must not see.
std::string ParamText(const std::string& s) {
    return s;
}
std::string ParamText(int v) {
    return std::to_string(v);
}
std::string ParamText(const Reward& r) {
    return r.ToString();
}
std::string ParamText(const SdkConfiguration& c) {
    return c.ToString();
}

template <class... A, class... P>
void Raise(const SdkEvent<A...>& event, const P&... params) {
    // The subscribers are taken once, so the count checked and the list called are the same. With
    // none, not even the log line is written.
    const auto list = event.Snapshot();
    if (list->empty()) return;
    if (list->size() > 5)
        engine::Log::Warning(std::string(kTag) + "Ads Event (" + event.text() +
                             ") has over 5 subscribers. Please make sure you are properly un-subscribing to "
                             "actions!!!");
    std::string line = std::string(kTag) + "Invoking event: " + event.text();
    // The number of parameters is known at compile time, and each type passed needs a ParamText
    // overload. An event with more than two would be raised without its values in the log.
    if constexpr (sizeof...(P) == 1) {
        line += ". Param: " + (ParamText(params), ...);
    } else if constexpr (sizeof...(P) == 2) {
        const std::string texts[] = {ParamText(params)...};
        line += ". Params: " + texts[0] + ", " + texts[1];
    }
    engine::Log::Info(line);
    for (const auto& subscriber : *list) (*subscriber)(params...);
}

void Reject(const std::string& why) {
    engine::Log::Error(std::string(kTag) + "Rejected a native ad event message: " + why);
}

}  // namespace

void CallBackSDK::OnCreate() {
    // Only the first receiver claims the instance and is kept across scene loads; a later one
    // returns with neither.
    if (Instance()) return;
    _instance.ClaimIfEmpty(this);
    engine::DontDestroyOnLoad(sceneObject());
}

// True means the method was recognised, not that the event was accepted: a rejected message also
// returns true.
bool CallBackSDK::ReceiveNativeMessage(const std::string& method, const std::string& text) {
    if (method != "ForwardEvent") return false;
    ForwardEvent(text);
    return true;
}

void CallBackSDK::ForwardEvent(const std::string& eventPropsStr) {
    if (eventPropsStr.size() > kMessageLimit) {
        engine::Log::Warning(std::string(kTag) + "A native ad event message of " +
                             std::to_string(eventPropsStr.size()) + " bytes is over the " +
                             std::to_string(kMessageLimit >> 20) + " MiB limit: it is dropped");
        return;
    }
    const PropsDict props = UtilsSDKManager::PropsStringToDict(eventPropsStr);
    const std::string* name = props.Find("name");
    if (!name) return Reject("no \"name\"");
    auto missing = [&](const char* key) { Reject("no \"" + std::string(key) + "\" for the event " + *name); };

    if (*name == "SDKInitialized") {
        const std::string* state = props.Find("consentDialogState");
        if (!state) return missing("consentDialogState");
        SdkConfiguration config;
        // Any text other than exactly "1" or "2" leaves the state Unknown, and the event is raised
        // all the same.
        if (*state == "1")
            config.ConsentDialogState = ConsentDialogState::Applies;
        else if (*state == "2")
            config.ConsentDialogState = ConsentDialogState::DoesNotApply;
        return Raise(SDKInitialized, config);
    }
    if (*name == "variableUpdated") return Raise(variableUpdated);

    // The two events above need no ad unit and so must be handled before this check; every event
    // below needs one.
    const std::string* unit = props.Find("adUnitId");
    if (!unit) return missing("adUnitId");
    const std::string& id = *unit;

    using Plain = SdkEvent<const std::string&>;
    using Failed = SdkEvent<const std::string&, int>;
    static const std::pair<const char*, Plain*> plain[] = {
        {"bannerAdLoaded", &bannerAdLoaded},
        {"bannerAdClick", &bannerAdClick},
        {"bannerAdExpand", &bannerAdExpand},
        {"bannerAdCollapsed", &bannerAdCollapsed},
        {"interstitialAdLoaded", &interstitialAdLoaded},
        {"interstitialAdHide", &interstitialAdHide},
        {"interstitialAdOnScreen", &interstitialAdOnScreen},
        {"interstitialAdOnClick", &interstitialAdOnClick},
        {"rewardedAdLoad", &rewardedAdLoad},
        {"rewardedAdOnScreen", &rewardedAdOnScreen},
        {"rewardedAdHide", &rewardedAdHide},
        {"rewardedAdClick", &rewardedAdClick},
    };
    static const std::pair<const char*, Failed*> failed[] = {
        {"bannerAdLoadedFail", &bannerAdLoadedFail},
        {"interstitialAdLoadFail", &interstitialAdLoadFail},
        {"interstitialAdOnScreenFail", &interstitialAdOnScreenFail},
        {"rewardedAdLoadFail", &rewardedAdLoadFail},
        {"rewardedAdFailOnScreen", &rewardedAdFailOnScreen},
    };
    for (const auto& [eventName, event] : plain)
        if (*name == eventName) return Raise(*event, id);
    for (const auto& [eventName, event] : failed)
        if (*name == eventName) {
            const std::string* code = props.Find("errorCode");
            if (!code) return missing("errorCode");
            return Raise(*event, id, ParseInt(*code));
        }
    if (*name == "rewardedAdAccept") {
        const std::string* label = props.Find("rewardLabel");
        if (!label) return missing("rewardLabel");
        const std::string* amount = props.Find("rewardAmount");
        if (!amount) return missing("rewardAmount");
        // An amount that does not parse becomes 0, for which Reward::IsValid is false; subscribers
        // have to ask it, since the event is raised either way.
        return Raise(rewardedAdAccept, id, Reward{*label, ParseInt(*amount)});
    }
    // Reached only with an adUnitId: an unknown name without one is rejected earlier.
    engine::Log::Warning(std::string(kTag) + "Unknown MAX Ads event fired: " + *name);
}

}  // namespace spindle
