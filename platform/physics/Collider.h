#pragma once
// Base of the shapes that take part in the physics world. A collider sits on a scene object and is
// in the world while its object is active and the component enabled; it belongs to the nearest
// active Rigidbody at or above its object (colliders on child objects of a body move with it and
// make its shape), or, without one, it is a static collider that follows its own object.
//
// A trigger collider senses overlaps (OnTriggerEnter on both sides) and pushes nothing; a solid one
// collides (OnCollisionEnter on both sides). Contact calls go to the components of the collider's
// own object and, for a child collider, also to those of its body's object.
//
// Derived classes that override OnEnable or OnDisable must call these versions.

#include "platform/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/physics/CollisionMesh.h"
#include "platform/physics/PhysicsLink.h"

namespace engine {

class Rigidbody;

class Collider : public TaggedComponent<Collider> {
public:
    // What the world builds the shape from, in the collider object's local space (scaled by the
    // object's world scale).
    struct Geometry {
        enum class Kind { Sphere, Box, ConvexMesh, TriangleMesh };
        Kind kind = Kind::Sphere;
        Vector3 center;
        float radius = 0;  // sphere
        Vector3 size;      // box, full edge lengths
        CollisionMeshPtr mesh;
    };
    virtual Geometry geometry() const = 0;

    bool isTrigger() const { return isTrigger_; }
    // Switching takes effect at the next physics step; a pair still overlapping then reports the
    // contact of its new kind.
    void SetIsTrigger(bool trigger);

    // The body this collider belongs to: the nearest active, enabled Rigidbody on its object or
    // above; none for a static collider.
    Rigidbody* attachedRigidbody() const;

    // World-space box around the collider as its object stands now; empty (all zero) while the
    // collider is out of the world.
    Bounds bounds() const;

    // True while the collider is in the physics world (its object active, the component enabled).
    bool inWorld() const { return link_.rec != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider() = default;
    Collider(const Collider&) = default;
    // Derived setters call this so the world rebuilds the shape at the next step.
    void GeometryChanged();

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    detail::PhysicsLink<detail::ColliderRec> link_;
};

}  // namespace engine
