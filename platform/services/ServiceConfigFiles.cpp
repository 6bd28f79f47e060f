// Reads the simulated services' two configuration files: the advert networks' behaviour (ad_networks.json)
// and the in-app review service's (review_service.json). nlohmann-json is slow to compile, so this is the
// module's one translation unit that includes it. Keys starting with "_" are notes and are skipped.

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <sstream>

#include "platform/services/AdNetworkConfig.h"
#include "platform/services/ReviewService.h"

namespace engine {

namespace {

using nlohmann::json;

// Thrown by Fail and caught in Guarded. It does not derive from std::exception, so a handler for
// that type would not catch it.
struct ConfigError {
    std::string text;
};

// `where` is the dotted path of the setting, so a bad latency reads "admob.init_latency: expected
// a number".
[[noreturn]] void Fail(const std::string& where, const std::string& why) {
    throw ConfigError{where + ": " + why};
}

// Both bounds are accepted. Fractions pass too, and callers that want an integer cast the result
// (a load_error_code of 3.7 becomes 3), so the range they give must fit the target type.
double Number(const json& v, const std::string& where, double min, double max) {
    if (!v.is_number()) Fail(where, "expected a number");
    double d = v.get<double>();
    if (d < min || d > max)
        Fail(where, "out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")");
    return d;
}

bool Bool(const json& v, const std::string& where) {
    if (!v.is_boolean()) Fail(where, "expected true or false");
    return v.get<bool>();
}

std::string Text(const json& v, const std::string& where) {
    if (!v.is_string()) Fail(where, "expected a string");
    return v.get<std::string>();
}

// Hands back its own argument by reference, so the loops over items() walk the caller's json
// without a copy; that json has to outlive the loop.
const json& Object(const json& v, const std::string& where) {
    if (!v.is_object()) Fail(where, "expected an object");
    return v;
}

// Starts from the defaults of AdKindBehaviour and overwrites just the settings present, so an
// empty object is valid. The first bad value throws and the partly filled result is dropped. A
// null early_close_after is stored as -1, which the 0 to 3600 range keeps a number from giving.
AdKindBehaviour ReadKind(const json& j, const std::string& where) {
    AdKindBehaviour b;
    bool rateGiven = false;
    for (auto& [key, v] : Object(j, where).items()) {
        std::string at = where + "." + key;
        // Skipped before its value is looked at, so a note may hold any JSON value.
        if (!key.empty() && key[0] == '_') continue;
        if (key == "fill") {
            // A shorthand for a rate of 1 or 0. fill_rate wins in whichever order the two are
            // read: {"fill": false, "fill_rate": 0.4} gives 0.4.
            if (!rateGiven) b.fillRate = Bool(v, at) ? 1.0 : 0.0;
        } else if (key == "fill_rate") {
            b.fillRate = Number(v, at, 0, 1);
            rateGiven = true;
        } else if (key == "load_latency")
            b.loadLatency = Number(v, at, 0, 3600);
        else if (key == "load_error")
            b.loadError = Text(v, at);
        else if (key == "load_error_code")
            b.loadErrorCode = static_cast<int>(Number(v, at, -1e9, 1e9));
        else if (key == "empty_result")
            b.emptyResult = Bool(v, at);
        else if (key == "show_error")
            b.showError = Text(v, at);
        else if (key == "close_after")
            b.closeAfter = Number(v, at, 0, 3600);
        else if (key == "reward_after")
            b.rewardAfter = Number(v, at, 0, 3600);
        else if (key == "early_close_after")
            b.earlyCloseAfter = v.is_null() ? -1 : Number(v, at, 0, 3600);
        else if (key == "click")
            b.click = Bool(v, at);
        else if (key == "reward_type")
            b.rewardType = Text(v, at);
        else if (key == "reward_amount")
            b.rewardAmount = Number(v, at, 0, 1e9);
        else if (key == "paid_micros")
            b.paidMicros = static_cast<int64_t>(Number(v, at, 0, 1e15));
        else if (key == "currency")
            b.currency = Text(v, at);
        else if (key == "height")
            b.bannerHeight = Number(v, at, 1, 1000);
        else if (key == "server_reward") {
            b.serverReward = Text(v, at);
            // The outcome is kept as text, so its spelling is checked here; "Fail" with a capital
            // is refused.
            if (b.serverReward != "succeed" && b.serverReward != "fail" && b.serverReward != "none")
                Fail(at, "expected \"succeed\", \"fail\" or \"none\"");
        } else if (key == "destroyed_without_close")
            b.destroyedWithoutClose = Bool(v, at);
        else
            Fail(at, "unknown setting");
    }
    return b;
}

// `kinds` lists the adverts this network offers. A kind that exists but is not in the list is
// refused like a misspelt key, as AppOpen is under audience_network.
AdNetworkBehaviour ReadNetwork(const json& j, const std::string& where, std::initializer_list<AdKind> kinds) {
    AdNetworkBehaviour n;
    for (auto& [key, v] : Object(j, where).items()) {
        std::string at = where + "." + key;
        if (!key.empty() && key[0] == '_') continue;
        if (key == "init_latency") {
            n.initLatency = Number(v, at, 0, 3600);
            continue;
        }
        if (key == "check_unit_ids") {
            n.checkUnitIds = Bool(v, at);
            continue;
        }
        bool found = false;
        for (AdKind k : kinds)
            if (key == AdKindName(k)) {
                // The path goes down with the value, so an error inside names the network, the
                // kind and the setting.
                n.kinds[k] = ReadKind(v, at);
                found = true;
            }
        if (!found) Fail(at, "unknown setting or a kind of advert this network does not have");
    }
    return n;
}

// Returns false only when the file cannot be opened, and `out` is then untouched. An empty file
// gives true and an empty text, which the JSON parser then refuses.
bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::ostringstream s;
    s << f.rdbuf();
    out = s.str();
    return true;
}

// Turns the readers' exceptions into an empty optional and a message. T has to be named at the
// call, because it cannot be deduced from a lambda through std::function. `error` may be null and
// is left alone on success; exceptions of other types pass through.
template <class T>
std::optional<T> Guarded(std::string* error, const std::function<T()>& read) {
    try {
        return read();
    } catch (const ConfigError& e) {
        if (error) *error = e.text;
    } catch (const json::exception& e) {
        if (error) *error = std::string("not valid JSON: ") + e.what();
    }
    return std::nullopt;
}

}  // namespace

// A network the text leaves out keeps the behaviour a new AdNetworksConfig starts with.
std::optional<AdNetworksConfig> AdNetworksConfig::Parse(const std::string& text, std::string* error) {
    return Guarded<AdNetworksConfig>(error, [&] {
        // Malformed text throws json::exception here, which Guarded reports with "not valid JSON:
        // " in front.
        json root = json::parse(text);
        AdNetworksConfig c;
        for (auto& [key, v] : Object(root, "ad networks").items()) {
            if (!key.empty() && key[0] == '_') continue;
            if (key == "admob")
                c.mobileAds = ReadNetwork(v, key,
                                          {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded,
                                           AdKind::RewardedInterstitial, AdKind::AppOpen});
            else if (key == "audience_network")
                c.audienceNetwork =
                    ReadNetwork(v, key, {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded});
            else
                Fail(key, "unknown network (expected \"admob\" or \"audience_network\")");
        }
        return c;
    });
}

std::optional<AdNetworksConfig> AdNetworksConfig::Load(const std::string& path, std::string* error) {
    std::string text;
    if (!ReadFile(path, text)) {
        if (error) *error = "cannot read " + path;
        return std::nullopt;
    }
    auto c = Parse(text, error);
    // Parse has filled *error by now and knows nothing of the file, so the path is put before its
    // message.
    if (!c && error) *error = path + ": " + *error;
    return c;
}

std::optional<ReviewBehaviour> ReviewBehaviour::Parse(const std::string& text, std::string* error) {
    return Guarded<ReviewBehaviour>(error, [&] {
        json root = json::parse(text);
        ReviewBehaviour b;
        // One reader serves both steps: the references point into b, and a setting left out keeps
        // its default. {"request": {"latency": 0.5}} leaves the launch at 1.0 s without an error.
        auto step = [](const json& j, const std::string& where, double& latency, ReviewErrorCode& code) {
            for (auto& [key, v] : Object(j, where).items()) {
                std::string at = where + "." + key;
                if (!key.empty() && key[0] == '_') continue;
                if (key == "latency")
                    latency = Number(v, at, 0, 3600);
                else if (key == "error") {
                    // Names are matched exactly against the table behind ReviewErrorName; the list
                    // in the message below is separate and must be kept in step by hand. Each step
                    // accepts every code, so a request can be set to fail with launch_failed.
                    auto c = ReviewErrorFromName(Text(v, at));
                    if (!c)
                        Fail(at,
                             "expected none, store_not_found, request_failed, launch_failed or "
                             "invalid_ticket");
                    code = *c;
                } else
                    Fail(at, "unknown setting");
            }
        };
        for (auto& [key, v] : Object(root, "review").items()) {
            if (!key.empty() && key[0] == '_') continue;
            if (key == "request")
                step(v, key, b.requestLatency, b.requestError);
            else if (key == "launch")
                step(v, key, b.launchLatency, b.launchError);
            else
                Fail(key, "unknown setting (expected \"request\" or \"launch\")");
        }
        return b;
    });
}

std::optional<ReviewBehaviour> ReviewBehaviour::Load(const std::string& path, std::string* error) {
    std::string text;
    if (!ReadFile(path, text)) {
        if (error) *error = "cannot read " + path;
        return std::nullopt;
    }
    auto b = Parse(text, error);
    // Adds the path to a parse error only; the message for an unreadable file above already has
    // it.
    if (!b && error) *error = path + ": " + *error;
    return b;
}

}  // namespace engine
