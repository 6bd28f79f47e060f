/*
 * Ties each object to a counted life block that handles consult, and looks up the blocks that
 * handles are re-pointed to during a copy. A constructor holds one reference; the destructor marks
 * the block dead before dropping it, so remaining handles read none and the last holder frees the
 * block.
 */
#include "platform/core/Object.h"

#include <algorithm>

namespace engine {

namespace detail {
thread_local const RemapTable* g_remap = nullptr;

void RemapTable::Seal() {
    // Find trusts this flag: up to 24 entries are scanned, 25 or more are sorted for its binary
    // search.
    sorted_ = entries_.size() > 24;
    if (sorted_) std::sort(entries_.begin(), entries_.end());
}

LifeBlock* RemapTable::Find(const LifeBlock* from) const {
    if (sorted_) {
        auto it = std::lower_bound(entries_.begin(), entries_.end(), from,
                                   [](const auto& e, const LifeBlock* k) { return e.first < k; });
        return it != entries_.end() && it->first == from ? it->second : nullptr;
    }
    for (const auto& e : entries_)
        if (e.first == from) return e.second;
    return nullptr;
}
thread_local LifeBlock* g_adoptBlock = nullptr;
}  // namespace detail

namespace {
std::atomic<uint64_t> g_nextId{1};
}

namespace {
detail::LifeBlock* TakeBlock() {
    if (detail::LifeBlock* b = detail::g_adoptBlock) {
        // Cleared on use, so one object at most adopts the block.
        detail::g_adoptBlock = nullptr;
        return b;
    }
    return new detail::LifeBlock;
}
}  // namespace

Object::Object() : block_(TakeBlock()), id_(g_nextId.fetch_add(1)) {
    block_->target = this;
}

Object::Object(std::string name) : Object() {
    name_ = std::move(name);
}

Object::Object(const Object& other) : Object() {
    name_ = other.name_;
}

Object::~Object() {
    block_->alive = false;
    block_->target = nullptr;
    detail::Release(block_);
}

}  // namespace engine
