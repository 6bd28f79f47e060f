#include "ads/UtilsSDKManager.h"

#include <cstdio>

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

std::string UtilsSDKManager::Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\\')
            out += "\\\\";
        else if (c < 0x20 || c >= 0x7f) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else
            out += ch;
    }
    return out;
}

}  // namespace spindle
