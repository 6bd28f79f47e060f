#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/physics/BulletMemory.h"

namespace {

// Bullet's blocks come from the pool at the alignment asked for, and zeroed as Bullet's own
// allocator gives them, a reused block included (Bullet's results must not depend on what a
// block held before).
TEST(BulletMemoryTest, BlocksAreAlignedAndZeroedWhenReused) {
    ASSERT_TRUE(engine::detail::BulletMemory::Installed());
    for (int alignment : {16, 64}) {
        for (size_t size : {size_t{24}, size_t{700}, size_t{5000}}) {
            SCOPED_TRACE(testing::Message() << "alignment " << alignment << ", size " << size);
            for (int round = 0; round < 2; ++round) {
                auto* p = static_cast<unsigned char*>(btAlignedAlloc(size, alignment));
                ASSERT_NE(p, nullptr);
                EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % static_cast<std::uintptr_t>(alignment), 0u);
                size_t nonzero = 0;
                for (size_t i = 0; i < size; ++i) nonzero += p[i] != 0;
                EXPECT_EQ(nonzero, 0u) << "round " << round;
                std::memset(p, 0xA5, size);
                btAlignedFree(p);
            }
        }
    }
    btAlignedFree(nullptr);
}

}  // namespace
