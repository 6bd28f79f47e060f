/*
 * Pins down a two-level map that still works as an ordinary outer map: indexing by a first key
 * stores an empty inner map when there is none, while the two-key lookup is const and stores
 * nothing.
 */
#include "util/MultiKeyDictionary.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace spindle {
namespace {

using LogStore = MultiKeyDictionary<std::string, std::string, int>;

TEST(MultiKeyDictionary, ReadingAnAbsentFirstKeyAddsAnEmptyInnerMap) {
    LogStore store;
    store["errors"]["load"] = 3;

    EXPECT_TRUE(store["warnings"].empty());
    EXPECT_EQ(store.size(), 2u);
    EXPECT_TRUE(store.contains("warnings"));
    // The inner map is the stored one, so writes through the indexer stay.
    store["errors"]["save"] = 4;
    EXPECT_EQ(store["errors"].size(), 2u);
    EXPECT_EQ(store["errors"]["load"], 3);
}

TEST(MultiKeyDictionary, ContainsKeyNeedsBothKeysAndAddsNothing) {
    LogStore store;
    store["errors"]["load"] = 3;
    // Indexing alone stores the key, so the later lookup of empty and load fails on the second key
    // rather than the first.
    store["empty"];
    const LogStore& view = store;

    EXPECT_TRUE(view.ContainsKey("errors", "load"));
    EXPECT_FALSE(view.ContainsKey("errors", "save"));
    EXPECT_FALSE(view.ContainsKey("empty", "load"));
    EXPECT_FALSE(view.ContainsKey("missing", "load"));
    EXPECT_FALSE(view.ContainsKey("load", "errors"));
    EXPECT_EQ(store.size(), 2u);
    EXPECT_FALSE(store.contains("missing"));
}

TEST(MultiKeyDictionary, OuterMapOperationsWorkUnchanged) {
    LogStore store{{"b", {{"x", 1}}}};
    store.emplace("a", LogStore::InnerMap{{"y", 2}, {"z", 3}});
    store.insert({"c", {}});
    EXPECT_EQ(store.erase("c"), 1u);
    EXPECT_EQ(store.count("c"), 0u);

    std::vector<std::pair<std::string, std::size_t>> seen;
    // Key b went in before a, so the expected order shows iteration sorted by key, not by
    // insertion.
    for (const auto& [key, inner] : store) seen.emplace_back(key, inner.size());
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::size_t>>{{"a", 2}, {"b", 1}}));
    EXPECT_EQ(store.at("a").at("z"), 3);
}

}  // namespace
}  // namespace spindle
