#pragma once
// A map addressed by two keys: an outer map from the first key to an inner map from the second
// key to the value. The in-game log viewer keeps its entries in one, under two string keys.

#include <map>

namespace spindle {

// Both levels are ordered maps, so a viewer that walks them sees a stable order however many
// entries arrive (a hash map would reshuffle on growth). The class adds no state of its own:
// every operation of the outer map (insert, erase, iteration, size, find, ...) works unchanged,
// and operator[] already reads the inner map of a first key, making an empty one when needed.
template <class K1, class K2, class V>
class MultiKeyDictionary : public std::map<K1, std::map<K2, V>> {
public:
    using InnerMap = std::map<K2, V>;
    using std::map<K1, InnerMap>::map;

    // True when `key1` has an inner map that holds `key2`; unlike operator[] it adds nothing.
    bool ContainsKey(const K1& key1, const K2& key2) const {
        const auto inner = this->find(key1);
        return inner != this->end() && inner->second.contains(key2);
    }
};

}  // namespace spindle
