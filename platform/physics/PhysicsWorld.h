#pragma once
// The physics world: Bullet behind the engine's Rigidbody and Collider components. Made on first
// use (Engine::System<PhysicsWorld>()); steps once per fixed step of 0.02 s, after every component's
// FixedUpdate, and then makes the contact calls of that step.
//
// A step, in order:
//  1. Structure: bodies and colliders enabled, disabled, switched between trigger and solid,
//     kinematic and dynamic, or moved to another layer since the last step are rebuilt.
//  2. Poses: kinematic and fully frozen bodies, and static colliders, take their objects' world
//     poses (and scales); a dynamic body whose object game code has moved, or whose parent has
//     moved, is teleported there with its velocity kept. Objects are compared with what the world
//     last saw of them (a followed object's world matrix; a dynamic body's local pose and its
//     parent's world matrix), so Transform::hasChanged is left to its other readers.
//  3. Sweeps: a body that will travel more than a quarter of its thinnest collider in this step
//     (the ball driven down at 6 units/s through floors a tenth of a unit thick, or a
//     MovePosition) has each of its convex colliders swept along the way. Every trigger crossed before the
//     first solid is touched in this step, however thin, and a dynamic body is stopped at that first solid
//     (its velocity into the surface removed), which counts as touched too. Discrete detection alone would
//     step over any collider thinner than one step's travel, and stop a ball inside a wall rather than on it.
//     Slower motion relies on the overlaps found at the start of the next step, as Bullet's own detection
//     does (one step later than the motion).
//  4. One Bullet step, then the touching pairs are read from the contact manifolds (points at
//     distance <= 0 for a new pair; a pair already touching stays so within 0.01, so resting
//     contacts do not flicker) and joined with those of the sweeps.
//  5. Dynamic bodies write their poses to their objects; moves and stops are finished.
//  6. Contact begins: a pair of colliders that touches now and did not touch in the last step, or
//     touched as the other kind (a trigger that turned solid), is reported once, in a fixed order.
//     A pair counts as a trigger pair when either collider is a trigger: OnTriggerEnter(other) on
//     both sides; else OnCollisionEnter on both sides. A pair is skipped when, by its turn, an
//     earlier call has taken either collider out of the world (a floor smashed by its first part
//     is not smashed again by the second).
//
// Which pairs can meet: colliders of different bodies on layers that meet, with at least one side
// a simulated dynamic body. Kinematic, frozen and static colliders never meet each other (the parts
// of a tower do not touch their neighbours), as Bullet does by default.
//
// Shapes: spheres and boxes are made per collider; mesh colliders share the cooked data of their
// geometry (hull points, triangle tree) and add only a small scaled view of it, so copies of one
// template share their shape data at any scale. Triggers and triangle meshes are Bullet objects of
// their own that follow their body; a body's solid convex colliders (on its layer) form its shape.
//
// Groups: the colliders that stand still on one parent object (static colliders, and those of
// kinematic or frozen bodies that have all their convex colliders on their own object) are one
// Bullet compound per parent, layer and kind, placed at the parent's pose. A turning tower then
// moves one object per floor, not one per part; a member is looked at again only when something
// changes on its parent's children (Transform::childChanges), and contacts still name each member.
//
// Cost: per-step work grows with what moves, not with what stands: the groups, the bodies stepped
// one by one (dynamic ones, kinematic ones that make moves or stand alone) and the flyers, and it
// allocates nothing in the steady state. Dynamic bodies without colliders (flying debris) are
// integrated by the world itself from compact records, as Bullet would, straight into their
// objects' local poses; kinematic and static objects are given padded boxes in the broadphase, so a
// turning tower does not re-file its floors at every step.

#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

class Collider;
class Rigidbody;
struct Bounds;

class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void FixedStep(double dt) override;

    Vector3 gravity() const;
    void SetGravity(const Vector3& g);

    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;

    // Whether colliders that stand still on a parent object ride in one Bullet object per parent
    // (on by default; see "Groups" above). Off, each is an object of its own: the same contacts at
    // a cost per collider, kept to compare the two.
    void SetGroupByParent(bool on);

    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit* hit,
                 uint32_t layerMask, bool includeTriggers);
    void RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                    bool includeTriggers, std::vector<RaycastHit>& out);

    // Brings the world up to the scene (steps 1 and 2 above) without stepping; queries do it.
    void SyncTransforms();

    // How long each physics step has taken (contact calls included) since the last call, in
    // milliseconds: for frame statistics.
    std::vector<float> TakeStepTimes();

    // Counts for tests and benchmarks.
    struct Stats {
        int colliders = 0;       // colliders in the world
        int bodies = 0;          // rigid bodies in the world
        int bulletObjects = 0;   // Bullet collision objects in the Bullet world
        int sweepsLastStep = 0;  // collider sweeps made by the last step
        int cookedMeshes = 0;    // collision meshes cooked and still in use
        int groups = 0;          // groups of carried colliders in the world
        int flyers = 0;          // dynamic bodies without colliders, moved by the world itself
    };
    Stats stats() const;

private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;

    void Register(Collider& c);
    void Unregister(Collider& c);
    void ColliderChanged(Collider& c);
    Bounds ColliderBounds(const Collider& c);
    void Register(Rigidbody& b);
    void Unregister(Rigidbody& b);
    void BodyChanged(Rigidbody& b);
    Vector3 BodyVelocity(const Rigidbody& b) const;
    void SetBodyVelocity(Rigidbody& b, const Vector3& v);
    Vector3 BodyAngularVelocity(const Rigidbody& b) const;
    void SetBodyAngularVelocity(Rigidbody& b, const Vector3& w);
    Vector3 BodyPosition(const Rigidbody& b) const;
    Quaternion BodyRotation(const Rigidbody& b) const;
    void SetBodyPose(Rigidbody& b, const Vector3* p, const Quaternion* r);
    void MoveBody(Rigidbody& b, const Vector3& target);

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
