#pragma once
// Bullet's memory taken from the engine's object pool: a smash gives each flying part a rigid
// body, a shape and their broadphase nodes for a moment, and a floor coming into the world a
// compound with a child per part, thousands of small blocks a round that the general allocator
// makes and frees slowly. Installed before any Bullet memory is taken (at the program's start),
// as a block must go back to the allocator it came from. Internal to the physics module.

namespace engine::detail {

class BulletMemory {
public:
    // True once Bullet's allocations go through the pool. Code that makes Bullet objects asks,
    // so that the program keeps the installation with it.
    static bool Installed();
};

}  // namespace engine::detail
