#pragma once
// The "dump FILE" snapshot: one JSON object with the time, frame, scene and every stored
// preference, plus a key for each part of the game that registers a provider. The same run gives
// the same text, byte for byte.

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Engine;
class PreferenceStore;

class StateDump {
public:
    using Provider = std::function<void(nlohmann::ordered_json& value)>;

    StateDump(Engine& engine, PreferenceStore& store) : engine_(engine), store_(store) {}

    // Keys appear in the order providers registered, after "time", "frame", "scene", "prefs".
    // A provider that leaves the value null drops its key from the dump.
    void Register(std::string key, Provider provider);

    std::string Text() const;
    // One registered key's value as the dump would show it (null when the key is absent), for
    // tools that follow a part of the state every few frames without building the whole dump.
    nlohmann::ordered_json Value(const std::string& key) const;
    bool WriteFile(const std::string& path, std::string* error) const;

private:
    Engine& engine_;
    PreferenceStore& store_;
    std::vector<std::pair<std::string, Provider>> providers_;
};

}  // namespace engine
