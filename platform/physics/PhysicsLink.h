#pragma once
// The tie between a physics component and its record in the physics world. A copied component
// (a template instantiated) starts out of the world, so copying the tie yields an empty one.

namespace engine {

class PhysicsWorld;

namespace detail {

struct ColliderRec;
struct BodyRec;

template <class Rec>
struct PhysicsLink {
    PhysicsWorld* world = nullptr;
    Rec* rec = nullptr;

    PhysicsLink() = default;
    PhysicsLink(const PhysicsLink&) {}
    PhysicsLink& operator=(const PhysicsLink&) { return *this; }

    void Clear() {
        world = nullptr;
        rec = nullptr;
    }
};

}  // namespace detail
}  // namespace engine
