#pragma once
// Memory for the engine's objects (scene objects, components, assets, their life blocks), kept
// for reuse when they are freed: a round makes and frees hundreds of parts, splats and bursts a
// second, and a quit frees thousands at once, where the general allocator's freeing is the
// larger part of the cost. Freed blocks go into one free list per size class (multiples of 16
// bytes, up to 1 KiB; larger ones pass straight through) and thread, up to a cap per class, and
// are taken from there by the next objects of their class on that thread. The memory itself is
// the general allocator's, taken one block at a time, so a block may be freed on any thread; what
// the lists hold is kept for the life of the process (the threads that make objects are the
// engine's own, and live as long). Under AddressSanitizer every block passes straight through, so
// that use after free is still caught.

#include <cstddef>

namespace engine {

class ObjectPool {
public:
    static void* Take(std::size_t size);
    static void Give(void* block, std::size_t size) noexcept;
};

}  // namespace engine
