#include "platform/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <cstring>

#include "platform/core/ObjectPool.h"

namespace engine::detail {

namespace {

// In front of every block handed to Bullet: the size taken from the pool and where the block
// begins, so that freeing needs nothing more than Bullet's pointer.
struct alignas(16) Header {
    std::size_t taken;
    std::size_t offset;
};

void* Allocate(std::size_t size, int alignment) {
    const std::size_t align = alignment > 16 ? static_cast<std::size_t>(alignment) : 16;
    const std::size_t taken = size + sizeof(Header) + (align - 16);
    auto* block = static_cast<unsigned char*>(ObjectPool::Take(taken));
    const auto first = reinterpret_cast<std::uintptr_t>(block) + sizeof(Header);
    unsigned char* p =
        block + (((first + align - 1) & ~(align - 1)) - reinterpret_cast<std::uintptr_t>(block));
    auto* h = reinterpret_cast<Header*>(p) - 1;
    h->taken = taken;
    h->offset = static_cast<std::size_t>(p - block);
    // Bullet's own allocator hands out zeroed memory; the simulation stays the same only if ours
    // does too.
    std::memset(p, 0, size);
    return p;
}

void Free(void* memory) {
    if (!memory) return;
    auto* p = static_cast<unsigned char*>(memory);
    const Header* h = reinterpret_cast<Header*>(p) - 1;
    const std::size_t taken = h->taken;
    ObjectPool::Give(p - h->offset, taken);
}

bool Install() {
    btAlignedAllocSetCustomAligned(Allocate, Free);
    return true;
}

// Before main: nothing makes Bullet objects during static initialisation.
const bool g_installed = Install();

}  // namespace

bool BulletMemory::Installed() {
    return g_installed;
}

}  // namespace engine::detail
