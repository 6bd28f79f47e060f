#include "platform/core/ObjectPool.h"

#include <new>

namespace engine {

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define SC_POOL_PASS_THROUGH 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SC_POOL_PASS_THROUGH 1
#endif
#endif

#if defined(SC_POOL_PASS_THROUGH)
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = 64;  // up to 1 KiB
constexpr std::size_t kCap = 8192;    // blocks kept per class and thread

struct FreeBlock {
    FreeBlock* next;
};

// Plain data, so that a thread's lists cost nothing to reach and nothing at its end.
struct Lists {
    FreeBlock* head[kClasses];
    std::size_t count[kClasses];
};
thread_local Lists t_lists{};

std::size_t ClassOf(std::size_t size) {
    const std::size_t c = (size + kGrain - 1) / kGrain;
    return c == 0 ? 1 : c;
}

}  // namespace

void* ObjectPool::Take(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (!kPooling || c >= kClasses) return ::operator new(size);
    Lists& l = t_lists;
    if (FreeBlock* b = l.head[c]) {
        l.head[c] = b->next;
        --l.count[c];
        return b;
    }
    // The class's whole size, so that the block can serve any object of its class later.
    return ::operator new(c* kGrain);
}

void ObjectPool::Give(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t c = ClassOf(size);
    Lists& l = t_lists;
    if (!kPooling || c >= kClasses || l.count[c] >= kCap) {
        ::operator delete(block);
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    b->next = l.head[c];
    l.head[c] = b;
    ++l.count[c];
}

}  // namespace engine
