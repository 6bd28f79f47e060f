/*
 * Decodes incoming property lines into ordered pairs and encodes such pairs for sending, without
 * keeping state between calls.
 */
#include "ads/UtilsSDKManager.h"

#include <algorithm>
#include <unordered_set>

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
    // The keys seen so far, as views of the text itself: a repeated key is known in one look.
    std::unordered_set<std::string_view> seen;
    // One more than the line feeds, an upper bound on the entries, so neither container has to
    // grow during the loop.
    const size_t entries = static_cast<size_t>(std::count(str.begin(), str.end(), '\n')) + 1;
    seen.reserve(entries);
    dict.pairs_.reserve(entries);
    while (!str.empty()) {
        const size_t end = str.find('\n');
        const std::string_view entry = str.substr(0, end);
        // Without a further line feed the rest becomes empty, which ends the loop.
        str = end == std::string_view::npos ? std::string_view{} : str.substr(end + 1);
        const size_t eq = entry.find('=');
        // "=x" is dropped, "a=" gives an empty value, and "a=b=c" gives "b=c".
        if (eq == std::string_view::npos || eq == 0) continue;
        const std::string_view key = entry.substr(0, eq);
        // The first value wins: "a=1" followed by "a=2" keeps 1.
        if (seen.insert(key).second)
            dict.pairs_.emplace_back(std::string(key), std::string(entry.substr(eq + 1)));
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
