#include "platform/core/Object.h"

namespace engine {

namespace detail {
thread_local const RemapTable* g_remap = nullptr;
thread_local LifeBlock* g_adoptBlock = nullptr;
}

namespace {
std::atomic<uint64_t> g_nextId{1};
}

namespace {
detail::LifeBlock* TakeBlock() {
    if (detail::LifeBlock* b = detail::g_adoptBlock) {
        detail::g_adoptBlock = nullptr;
        return b;
    }
    return new detail::LifeBlock;
}
}  // namespace

Object::Object() : block_(TakeBlock()), id_(g_nextId.fetch_add(1)) { block_->target = this; }

Object::Object(std::string name) : Object() { name_ = std::move(name); }

Object::Object(const Object& other) : Object() { name_ = other.name_; }

Object::~Object() {
    block_->alive = false;
    block_->target = nullptr;
    detail::Release(block_);
}

}  // namespace engine
