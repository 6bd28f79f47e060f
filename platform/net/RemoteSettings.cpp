/*
 * Keeps a typed key-value map filled from a fetched JSON document and tells listeners how each
 * fetch ended. Fetch hands the address to WebRequest, whose answer arrives later on the main
 * thread in Complete. ParseDocument turns the body into a fresh map, which Complete puts in place
 * only when parsing succeeded. The getters read that map without a lock, so calls belong on the
 * main thread.
 */
#include "platform/net/RemoteSettings.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/OutsideValue.h"
#include "platform/core/Resources.h"

namespace engine {

namespace {

using nlohmann::json;

constexpr const char* kSource = "remote settings";

const char* KindOf(const RemoteSettings::Value& v) {
    if (std::holds_alternative<bool>(v)) return "a boolean";
    if (std::holds_alternative<std::string>(v)) return "a string";
    return "a number";
}

}  // namespace

std::optional<RemoteSettings::Values> RemoteSettings::ParseDocument(const std::string& text,
                                                                    std::string& error) {
    // An empty body counts as a successful fetch, so it gets its own reason here before the parser
    // would reject it.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        error = "the document is empty";
        return std::nullopt;
    }
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        error = std::string("the document is not JSON: ") + e.what();
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = std::string("the document is not a key-value object but ") + doc.type_name();
        return std::nullopt;
    }
    Values out;
    for (const auto& [key, v] : doc.items()) {
        switch (v.type()) {
            case json::value_t::boolean:
                out[key] = v.get<bool>();
                break;
            case json::value_t::number_integer:
                out[key] = v.get<int64_t>();
                break;
            // The parser stores non-negative whole numbers as unsigned, so 99 comes through here
            // and becomes an int64_t. 9223372036854775808, one past INT64_MAX, would overflow that
            // type and is kept as a double.
            case json::value_t::number_unsigned: {
                auto u = v.get<uint64_t>();
                if (u <= static_cast<uint64_t>(INT64_MAX))
                    out[key] = static_cast<int64_t>(u);
                else
                    out[key] = static_cast<double>(u);
                break;
            }
            case json::value_t::number_float:
                out[key] = v.get<double>();
                break;
            case json::value_t::string:
                out[key] = v.get<std::string>();
                break;
            default:
                Log::Warning("Remote settings: \"" + key + "\" holds " + v.type_name() +
                             ", not a number, string or boolean; left out");
        }
    }
    return out;
}

RemoteSettings::RemoteSettings() : url_(DefaultUrl()) {}
// Releases alive_, the only strong reference, so callbacks still waiting find their weak copy
// expired and return.
RemoteSettings::~RemoteSettings() = default;

RemoteSettings& RemoteSettings::Instance() {
    return Engine::Current().System<RemoteSettings>();
}

std::string RemoteSettings::DefaultUrl() {
    return WebRequest::FileUrl(Resources::Path("remote_settings.json"));
}

void RemoteSettings::Fetch(WebRequestOptions options) {
    // Set for direct calls too, so a later Subscribe does not start a second fetch.
    started_ = true;
    ++inFlight_;
    // The request has no owner object and its callback runs regardless, so this weak copy guards
    // `this`. The address is captured by value because SetUrl may change url_ meanwhile.
    std::weak_ptr<int> alive = alive_;
    WebRequest::Get(
        url_, nullptr,
        [this, alive, url = url_](const WebResponse& r) {
            if (alive.expired()) return;  // the service went before its answer came
            --inFlight_;
            Complete(url, r);
        },
        options);
}

void RemoteSettings::Complete(const std::string& url, const WebResponse& r) {
    RemoteSettingsUpdate u;
    u.serverResponse = r.status;
    if (r.ok && WebRequest::SchemeOf(url) == UrlScheme::File) u.serverResponse = 200;
    if (!r.ok) {
        u.error = r.error;
    } else if (auto values = ParseDocument(r.body, u.error)) {
        u.wasUpdatedFromServer = true;
        // Compared before the move below overwrites values_. The same document again gives false;
        // 2 becoming 2.0 gives true, since the variant then holds a double instead of an int64_t.
        u.settingsChanged = *values != values_;
        values_ = std::move(*values);
        Log::Info("Remote settings: " + std::to_string(values_.size()) + " values from " + url);
    }
    if (!u.error.empty()) Log::Warning("Remote settings not updated from " + url + ": " + u.error);

    // A listener may subscribe or unsubscribe others; each is called only while still subscribed.
    std::vector<int> tokens;
    // A listener added during the loop is not in this list and first hears the next fetch to
    // complete.
    for (const auto& entry : listeners_) tokens.push_back(entry.first);
    for (int token : tokens) {
        auto it = listeners_.find(token);
        if (it == listeners_.end()) continue;
        // A copy, because a listener that unsubscribes itself erases the stored function while it
        // is running.
        Listener listener = it->second;
        listener(u);
    }
}

int RemoteSettings::Subscribe(Listener listener) {
    // Tokens rise from 1, and the map's key order is what keeps calls in subscription order.
    int token = nextToken_++;
    listeners_[token] = std::move(listener);
    if (!started_) Fetch();
    return token;
}

void RemoteSettings::Unsubscribe(int token) {
    listeners_.erase(token);
}

int RemoteSettings::GetInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* i = std::get_if<int64_t>(&it->second))
        return OutsideValue::ClampInt(kSource, key, *i, INT_MIN, INT_MAX);
    if (auto* d = std::get_if<double>(&it->second)) {
        // 1e10 has no fraction and goes on to the clamp, while 0.5 gives the default. So does NaN,
        // which never equals itself.
        if (std::trunc(*d) == *d)
            return static_cast<int>(OutsideValue::ClampReal(kSource, key, *d, INT_MIN, INT_MAX, def));
        OutsideValue::WrongType(kSource, key, OutsideValue::Text(*d), "a whole number", std::to_string(def));
        return def;
    }
    OutsideValue::WrongType(kSource, key, KindOf(it->second), "a number", std::to_string(def));
    return def;
}

float RemoteSettings::GetFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    // Every int64_t lies within float's range, so no clamp is needed, but large values round:
    // 16777217 reads as 16777216.
    if (auto* i = std::get_if<int64_t>(&it->second)) return static_cast<float>(*i);
    if (auto* d = std::get_if<double>(&it->second))
        return OutsideValue::ClampFloat(kSource, key, *d, -FLT_MAX, FLT_MAX, def);
    OutsideValue::WrongType(kSource, key, KindOf(it->second), "a number", OutsideValue::Text(def));
    return def;
}

bool RemoteSettings::GetBool(const std::string& key, bool def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* b = std::get_if<bool>(&it->second)) return *b;
    OutsideValue::WrongType(kSource, key, KindOf(it->second), "a boolean", def ? "true" : "false");
    return def;
}

std::string RemoteSettings::GetString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    OutsideValue::WrongType(kSource, key, KindOf(it->second), "a string", "\"" + def + "\"");
    return def;
}

}  // namespace engine
