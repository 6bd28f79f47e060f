/*
 * Builds one JSON object from the engine's clock and scene, the preference store and the
 * registered provider callbacks. Insertion order is kept, which makes the order of the assignments
 * in Text() the order of the output. Nothing is cached: Text() asks the providers anew on each
 * call, Value() asks just one, and WriteFile() saves what Text() returns.
 */
#include "platform/app/StateDump.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/store/PreferenceStore.h"

namespace engine {

namespace {
// 0.1f is written as 0.1, not as the double nearest to the float (0.10000000149011612).
double FloatAsShortestDouble(float f) {
    // JSON has no form for NaN or infinity.
    if (!std::isfinite(f)) return 0.0;
    char buf[32];
    // Without a precision, to_chars gives the shortest text that reads back as the same float. It
    // adds no terminating zero, so the string is cut at r.ptr.
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::strtod(std::string(buf, r.ptr).c_str(), nullptr);
}
}  // namespace

void StateDump::Register(std::string key, Provider provider) {
    providers_.emplace_back(std::move(key), std::move(provider));
}

std::string StateDump::Text() const {
    nlohmann::ordered_json out;
    // Rounded to the millisecond so the text does not carry float noise of the clock.
    out["time"] = std::round(engine_.clock().time * 1000.0) / 1000.0;
    out["frame"] = engine_.clock().frameCount;
    out["scene"] = engine_.activeScene();
    nlohmann::ordered_json prefs = nlohmann::ordered_json::object();
    for (auto& [key, value] : store_.entries()) {
        if (auto* i = std::get_if<int>(&value))
            prefs[key] = *i;
        else if (auto* f = std::get_if<float>(&value))
            prefs[key] = FloatAsShortestDouble(*f);
        else
            prefs[key] = std::get<std::string>(value);
    }
    out["prefs"] = std::move(prefs);
    for (auto& [key, provider] : providers_) {
        nlohmann::ordered_json v;
        provider(v);
        if (!v.is_null()) out[key] = std::move(v);
    }
    return out.dump(2) + "\n";
}

nlohmann::ordered_json StateDump::Value(const std::string& key) const {
    nlohmann::ordered_json v;
    for (auto& [name, provider] : providers_)
        if (name == key) {
            provider(v);
            break;
        }
    return v;
}

bool StateDump::WriteFile(const std::string& path, std::string* error) const {
    // Built before the file is opened: should a provider or dump() throw, an existing file keeps
    // its content.
    std::string text = Text();
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) {
        *error = "cannot write " + path;
        return false;
    }
    f << text;
    // Closing flushes the buffer, so a full disk may show only now; the stream is tested again
    // afterwards.
    f.close();
    if (!f) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace engine
