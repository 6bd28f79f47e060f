#pragma once
// Remote settings: values the operator can change without a new build, fetched as one JSON
// document, an object of string keys to numbers, strings and booleans, such as
//   {"inapp_rate_level_android": 99, "url_instargam": "https://www.instagram.com/spindlecrash/"}
// The service keeps the values of the last successful fetch (none before the first) and answers
// typed reads with the caller's default whenever a key is missing or holds another kind of value.
// Each fetch ends with exactly one completion notification to the subscribers, on the main
// thread, whatever happened; a failed fetch keeps the values held before it.
//
// One service per engine (an engine system): RemoteSettings::Instance(), or
// engine.System<RemoteSettings>(). The address defaults to the resources/remote_settings.json
// document of the source tree; the application sets the one given on its command line.
//
// Schedule: the first fetch starts when the first listener subscribes, so whoever listens hears
// the first answer and a service nobody listens to costs nothing; the application fetches again
// each time it returns to the foreground.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "platform/core/EngineSystem.h"
#include "platform/net/WebRequest.h"

namespace engine {

struct RemoteSettingsUpdate {
    // The fetch brought a key-value document and its values replaced those held.
    bool wasUpdatedFromServer = false;
    // The values now held differ from those held before the fetch.
    bool settingsChanged = false;
    // The HTTP status of the answer (200, 404, ...), whatever the document held; 0 when no server
    // answered (off-line, refused, timed out). A file that was read counts as 200, so a document
    // kept next to the game is taken like one from a server.
    int serverResponse = 0;
    // Why the values were not updated (empty when they were).
    std::string error;
};

class RemoteSettings : public EngineSystem {
public:
    // A whole JSON number is kept as an integer, any other number as a double.
    using Value = std::variant<int64_t, double, bool, std::string>;
    using Listener = std::function<void(const RemoteSettingsUpdate&)>;

    RemoteSettings();
    ~RemoteSettings() override;
    RemoteSettings(const RemoteSettings&) = delete;
    RemoteSettings& operator=(const RemoteSettings&) = delete;

    // The service of the current engine, made on first use.
    static RemoteSettings& Instance();
    // The file address of remote_settings.json among the game's data files.
    static std::string DefaultUrl();

    void SetUrl(std::string url) { url_ = std::move(url); }
    const std::string& url() const { return url_; }

    // Starts fetching the document from url() (main thread). Fetches may overlap; each one
    // notifies once, and the values are those of the last successful one to complete.
    void Fetch(WebRequestOptions options = {});
    bool fetching() const { return inFlight_ > 0; }

    // Listeners are called on the main thread, once per completed fetch, in subscription order.
    // The first subscription starts the first fetch.
    int Subscribe(Listener listener);
    void Unsubscribe(int token);

    // Typed reads; a missing key gives `def`, a value of another kind gives `def` with one warning.
    // Numbers convert where nothing is lost: GetInt takes an integer or a double with no fraction
    // (2.0 reads as 2, 2.5 gives the default), clamped to int's range with a warning; GetFloat
    // takes any number, clamped to float's range. Strings and booleans never convert to or from
    // numbers.
    int GetInt(const std::string& key, int def = 0) const;
    float GetFloat(const std::string& key, float def = 0.0f) const;
    bool GetBool(const std::string& key, bool def = false) const;
    std::string GetString(const std::string& key, const std::string& def = "") const;
    bool HasKey(const std::string& key) const { return values_.count(key) > 0; }
    const std::map<std::string, Value>& values() const { return values_; }

    using Values = std::map<std::string, Value>;
    // The values of a key-value document, or nothing (and why) when the text is not one. Keys whose
    // values are neither numbers, strings nor booleans are left out with a warning: one odd entry
    // should not cost the operator every other setting.
    static std::optional<Values> ParseDocument(const std::string& text, std::string& error);
    // Holds these values from now on, as a fetch of a document holding them would, without a
    // notification (for tools and the fuzz target).
    void SetValues(Values values) { values_ = std::move(values); }

private:
    void Complete(const std::string& url, const WebResponse& response);

    std::string url_;
    std::map<std::string, Value> values_;
    std::map<int, Listener> listeners_;
    int nextToken_ = 1;
    int inFlight_ = 0;
    bool started_ = false;  // a fetch has been started
    // Completions check this is still alive before touching the service.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace engine
