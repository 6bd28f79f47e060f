#pragma once
// The property-string codec of the native ad-event bridge. Messages from the native layer are lines
// of "key=value" (split at the first equals sign; the first occurrence of a key counts); messages to
// it are key, code point 28, value, code point 29 per pair. The two directions use different
// separators, so a string made by the encoder is not read back by the decoder.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace spindle {

// Key-value pairs in the order they were added; keys are unique.
class PropsDict {
public:
    // Adds the pair unless the key is there already; returns whether it was added. Each look costs
    // the pairs held: the decoder fills a dictionary without it.
    bool Add(std::string key, std::string value);
    const std::string* Find(std::string_view key) const;
    const std::vector<std::pair<std::string, std::string>>& pairs() const { return pairs_; }
    size_t size() const { return pairs_.size(); }

private:
    friend class UtilsSDKManager;
    std::vector<std::pair<std::string, std::string>> pairs_;
};

class UtilsSDKManager {
public:
    static constexpr char keyVal = 28;      // between a key and its value, going out
    static constexpr char keyValPair = 29;  // after each pair, going out

    // Entries separated by line feeds; an entry without an equals sign, or starting with one, is
    // skipped; an empty string is an empty set. Linear in the text's length, whatever the number
    // of entries and repeats.
    static PropsDict PropsStringToDict(std::string_view str);
    // A null dictionary gives an empty string.
    static std::string StringDictToProp(const PropsDict* dict);
};

}  // namespace spindle
