#pragma once
// What a solid contact tells each side in OnCollisionEnter: the other collider, its body and object,
// where the two touch and how fast they met. A Collision lives only for the call it is passed to;
// keep Ref<T> handles, not its pointers, to remember anything beyond it.

#include <span>

#include "platform/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

struct ContactPoint {
    Vector3 point;
    // Unit normal pointing from the other collider toward this one: the way this side is pushed.
    Vector3 normal;
    // Signed distance between the surfaces; negative while they overlap.
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    static constexpr int kMaxContacts = 4;

    // The other side: its collider, the body that collider belongs to (none for a static collider),
    // and the object of that body, or of the collider when it has no body.
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    SceneObject* sceneObject = nullptr;
    // This side's velocity minus the other side's, as they were when the step that made the contact
    // began.
    Vector3 relativeVelocity;

    ContactPoint points[kMaxContacts];
    int contactCount = 0;

    std::span<const ContactPoint> contacts() const { return {points, static_cast<size_t>(contactCount)}; }
    const ContactPoint& GetContact(int i) const { return points[i]; }
};

}  // namespace engine
