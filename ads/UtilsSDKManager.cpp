#include "ads/UtilsSDKManager.h"

namespace spindle {

bool PropsDict::Add(std::string key, std::string value) {
    if (Find(key)) return false;
    pairs_.emplace_back(std::move(key), std::move(value));
    return true;
}

const std::string* PropsDict::Find(std::string_view key) const {
    for (const auto& [k, v] : pairs_)
        if (k == key) return &v;
    return nullptr;
}

PropsDict UtilsSDKManager::PropsStringToDict(std::string_view str) {
    PropsDict dict;
    while (!str.empty()) {
        const size_t end = str.find('\n');
        const std::string_view entry = str.substr(0, end);
        str = end == std::string_view::npos ? std::string_view{} : str.substr(end + 1);
        const size_t eq = entry.find('=');
        if (eq == std::string_view::npos || eq == 0) continue;
        dict.Add(std::string(entry.substr(0, eq)), std::string(entry.substr(eq + 1)));
    }
    return dict;
}

std::string UtilsSDKManager::StringDictToProp(const PropsDict* dict) {
    std::string out;
    if (!dict) return out;
    for (const auto& [k, v] : dict->pairs()) {
        out += k;
        out += keyVal;
        out += v;
        out += keyValPair;
    }
    return out;
}

}  // namespace spindle
