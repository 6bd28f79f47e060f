#pragma once
// One hit of a ray cast: the collider struck, where, the surface normal there and the distance from
// the ray's origin. The pointers stay valid until the collider is destroyed.

#include "platform/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    float distance = 0;

    // The body the collider belongs to, or none.
    Rigidbody* rigidbody() const;
    // The collider's object.
    SceneObject* sceneObject() const;
};

}  // namespace engine
