#pragma once
// The physics world's own records of bodies and colliders and the Bullet objects made for them.
// Internal to the physics module; needs the Bullet headers.

#include <btBulletDynamicsCommon.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/math/Matrix4x4.h"
#include "platform/physics/Collider.h"

namespace engine {

class Rigidbody;

namespace detail {

class CookedMesh;
struct BodyRec;
struct ColliderRec;
struct Group;

// Margin of hulls and boxes. Bullet's default of 0.04 would fatten a floor a tenth of a unit thick
// by most of its thickness; spheres need none (their radius is their margin).
constexpr btScalar kMargin = 0.002f;
// A pair that touched in the last step still touches while its surfaces are this close, so that a
// resting contact hovering about zero does not begin again and again.
constexpr btScalar kStayDistance = 0.01f;
// Room given around the box of a kinematic or static object in the broadphase, as a share of the
// box's size, so that a turning tower does not re-file all its parts at every step.
constexpr btScalar kBoxSlack = 0.5f;
// A body sweeps its colliders when a step carries it further than this share of its thinnest one.
constexpr btScalar kSweepShare = 0.25f;
// How far into a solid a sweep stops a body: a touch the next step surely sees, too small to show.
constexpr btScalar kStopSkin = 0.002f;
constexpr btScalar kFriction = 0.6f;
// Smallest size a shape axis may take; zero scales would give Bullet degenerate shapes.
constexpr float kMinExtent = 1e-4f;

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform PoseOf(const Transform& t) {
    return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

// What an object's world pose was made from when the world last wrote or read it: its local pose
// and its parent's world matrix. While both are unchanged the world pose is too, and telling so
// costs no matrix product (the world writes hundreds of flying parts each step).
struct PoseStamp {
    const SceneObject* parent = nullptr;
    Vector3 position, scale;
    Quaternion rotation;
    Matrix4x4 parentMatrix;
    bool valid = false;

    void Take(const SceneObject& o) {
        const Transform& t = o.transform();
        parent = o.parent();
        position = t.localPosition();
        rotation = t.localRotation();
        scale = t.localScale();
        if (parent) parentMatrix = parent->transform().localToWorldMatrix();
        valid = true;
    }
    bool Same(const SceneObject& o) const {
        const Transform& t = o.transform();
        return valid && o.parent() == parent && t.localPosition() == position &&
               t.localRotation() == rotation && t.localScale() == scale &&
               (!parent || parent->transform().localToWorldMatrix().m == parentMatrix.m);
    }
};

// One Bullet collision object: a body's rigid body (its solid convex colliders as its shape), or a
// collider of its own (a "satellite": triggers, triangle meshes, static colliders).
struct Actor {
    btCollisionObject* object = nullptr;
    BodyRec* body = nullptr;                             // the body it belongs to, if any
    ColliderRec* single = nullptr;                       // the collider when the shape is one collider's
    const std::vector<ColliderRec*>* members = nullptr;  // a compound's colliders, by child index
    int layer = 0;
    bool dynamicSide = false;  // belongs to a simulated dynamic body
    bool trigger = false;      // its colliders are triggers (they all are, or none)
    bool inWorld = false;
    // Kinematic and static objects give the broadphase a box with room to move (see UpdateBox).
    bool boxValid = false;
    btVector3 boxMin{0, 0, 0}, boxMax{0, 0, 0};

    bool HasColliders() const { return single || (members && !members->empty()); }
    ColliderRec* ColliderFor(int child) const {
        if (members && !members->empty())
            return child >= 0 && child < static_cast<int>(members->size()) ? (*members)[child] : nullptr;
        return single;
    }
};

struct ColliderRec {
    Collider* collider = nullptr;  // none once unregistered (freed at the next structure pass)
    SceneObject* object = nullptr;
    uint32_t serial = 0;  // order of registration: names the collider in contact pairs
    size_t index = 0;     // in the world's list
    bool dirty = false;
    BodyRec* body = nullptr;

    Collider::Geometry geo;
    std::unique_ptr<btCollisionShape> shape;  // none when the geometry gives nothing to collide with
    CookedMesh* cooked = nullptr;
    btVector3 scale{1, 1, 1};
    bool trigger = false;
    int layer = 0;

    Actor* actor = nullptr;  // the Bullet object carrying the shape
    int child = -1;          // index in the body's or the group's compound
    Group* group = nullptr;  // the group that carries it, if any
    int followed = -1;       // in the world's list of colliders followed one by one, or -1
    std::unique_ptr<Actor> satellite;
    std::unique_ptr<btCollisionObject> satelliteObject;

    Matrix4x4 seen;  // the object's world matrix the frame was taken from
    bool seenValid = false;
    btTransform frame = btTransform::getIdentity();  // the collider's frame in the world
    btTransform rel = btTransform::getIdentity();    // ... relative to its body (compound members)

    // Group members: the object's local pose the member's place in its group was taken from.
    Vector3 localPosition, localScale;
    Quaternion localRotation;

    bool convex() const { return geo.kind != Collider::Geometry::Kind::TriangleMesh; }
};

// A parent object that carries groups (see Group), and its pose as they last took it. What the pose
// was taken from is kept too, so that a step tells in a few compares that it still holds: the
// anchor's parent, the version of that parent's frame (see ParentFrame), and the parent's count of
// changes to its children, the anchor's own local pose among them. A floor of a turning tower then
// costs one product with the tower's frame per step, not a walk up its transforms.
struct Anchor {
    const SceneObject* key = nullptr;  // the object it was made for, as the world files it
    Ref<SceneObject> object;
    std::vector<Group*> groups;  // its groups in the world
    int index = -1;              // in the world's list of anchors in use, or -1
    bool doomed = false;         // emptied: freed by the next structure pass unless used again

    const SceneObject* parent = nullptr;
    uint64_t parentVersion = 0;
    uint32_t parentChanges = 0;
    bool valid = false;
    Vector3 localPosition, localScale;  // the anchor's local pose then
    btMatrix3x3 localBasis;
    Matrix4x4 seen;  // the anchor's world matrix when the pose was last taken from its transform
    bool seenValid = false;
    btTransform pose = btTransform::getIdentity();     // the anchor's rigid world pose
    btTransform inverse = btTransform::getIdentity();  // taken when a member is placed
    bool inverseValid = false;
    Vector3 scale{1, 1, 1};     // the anchor's world scale the members were placed with
    uint32_t childChanges = 0;  // the anchor's own count, as last looked at
};

// The colliders that stand still on one anchor: the static colliders and the colliders of
// kinematic and frozen bodies that sit on the anchor's children, of one layer and one kind
// (trigger or solid). They are one Bullet object, a compound placed at the anchor's pose, so a
// turning tower moves one object per floor and kind, not one per part; a member is looked at again
// only when something changes on the anchor's children (Transform::childChanges) or the anchor's
// scale changes.
struct Group {
    struct Key {
        const SceneObject* anchor;
        int layer;
        bool trigger;
        bool kinematic;  // members belong to bodies (else they are static colliders)
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.anchor) ^ (size_t(k.layer) << 2) ^ (size_t(k.trigger) << 1) ^
                   size_t(k.kinematic);
        }
    };

    Key key;
    Anchor* anchor = nullptr;
    Actor actor;
    btCollisionObject object;
    btCompoundShape compound{true, 10};
    std::vector<ColliderRec*> members;               // by child index in the compound
    int index = -1;                                  // in its anchor's list of groups in the world, or -1
    btVector3 localMin{0, 0, 0}, localMax{0, 0, 0};  // the compound's box in the anchor's frame
    bool shapeDirty = false;                         // members came, went or moved: the compound's box is due
    bool moved = false;   // the pose or the shape changed: the broadphase box is due
    bool doomed = false;  // emptied: freed by the next structure pass unless filled again
};

// The world frame of a parent of anchors or flyers, taken at most once per step. Its version changes
// whenever the frame does, so an anchor tells by one number whether its parent has moved.
struct ParentFrame {
    Ref<SceneObject> object;
    Matrix4x4 matrix;   // the parent's world matrix
    Matrix4x4 inverse;  // world points (and, by its linear part, offsets) into the parent's space
    Matrix4x4 unturn;   // world directions onto the parent's axes (its rotation undone)
    Quaternion rotation;
    btMatrix3x3 basis;       // the rotation as a matrix
    Vector3 scale{1, 1, 1};  // the parent's world scale
    uint64_t version = 0;
    uint64_t step = ~uint64_t{0};  // the step it was last taken in
};

// Dynamic bodies with no collider at all (smashed parts with their colliders off): nothing to meet,
// so the world moves them itself from these records, away from Bullet and from the body records,
// as a tower smashed at full speed keeps hundreds of them in the air. A flyer's pose is its
// object's local pose, moved each step by its world-space velocities turned into the parent's
// space: a flyer under a moving parent is carried along at no cost, and game code may move it at
// any time. The records are kept as columns, one per field, so that a step reads four flyers'
// velocities (and the rest) as one load each.
struct Flyers {
    std::vector<BodyRec*> body;
    std::vector<SceneObject*> object;
    std::vector<float> vx, vy, vz;  // velocity
    std::vector<float> wx, wy, wz;  // angular velocity
    std::vector<float> gx, gy, gz;  // velocity gained from gravity per step
    std::vector<float> linearKeep, angularKeep;
    std::vector<uint8_t> hasMove;
    std::vector<Vector3> moveTarget;

    size_t size() const { return body.size(); }
    Vector3 velocity(size_t i) const { return {vx[i], vy[i], vz[i]}; }
    void SetVelocity(size_t i, const Vector3& v) { vx[i] = v.x, vy[i] = v.y, vz[i] = v.z; }
    Vector3 angular(size_t i) const { return {wx[i], wy[i], wz[i]}; }
    void SetAngular(size_t i, const Vector3& w) { wx[i] = w.x, wy[i] = w.y, wz[i] = w.z; }
    void SetGravityStep(size_t i, const Vector3& g) { gx[i] = g.x, gy[i] = g.y, gz[i] = g.z; }

    void Add(BodyRec* b, SceneObject* o, const Vector3& v, const Vector3& w, const Vector3& g, float keep,
             float turnKeep, bool move, const Vector3& target) {
        body.push_back(b);
        object.push_back(o);
        vx.push_back(v.x), vy.push_back(v.y), vz.push_back(v.z);
        wx.push_back(w.x), wy.push_back(w.y), wz.push_back(w.z);
        gx.push_back(g.x), gy.push_back(g.y), gz.push_back(g.z);
        linearKeep.push_back(keep);
        angularKeep.push_back(turnKeep);
        hasMove.push_back(move);
        moveTarget.push_back(target);
    }
    // Takes record i out, the last one taking its place.
    void RemoveSwapLast(size_t i) {
        auto take = [i](auto& column) {
            column[i] = column.back();
            column.pop_back();
        };
        take(body), take(object), take(vx), take(vy), take(vz), take(wx), take(wy), take(wz);
        take(gx), take(gy), take(gz), take(linearKeep), take(angularKeep), take(hasMove), take(moveTarget);
    }
};

struct BodyRec {
    Rigidbody* rb = nullptr;  // none once unregistered
    SceneObject* object = nullptr;
    size_t index = 0;  // in the world's list of all bodies
    int active = -1;   // in the list of bodies stepped through their records, or -1
    int flyer = -1;    // in the list of flyers, or -1
    bool dirty = false;
    bool rehome = false;  // colliders below may have found their body in this one
    bool dynamic = false;
    // A kinematic or frozen body whose colliders ride in the groups of its object's parent: out of
    // the list of bodies stepped one by one.
    bool carried = false;
    bool noCarry = false;  // moved by MovePosition: it is stepped one by one, to sweep its moves
    // A dynamic body without solid colliders (a ball all triggers) has nothing for Bullet to
    // collide: the world moves it itself, out of Bullet's broadphase.
    bool free = false;
    btScalar linearKeep = 1, angularKeep = 1;  // share of velocity kept per step (drag)
    btScalar linearDamping = 0;                // Bullet's form of the linear drag

    std::unique_ptr<btRigidBody> bt;
    std::unique_ptr<btCompoundShape> compound;
    Actor actor;
    std::vector<ColliderRec*> colliders;  // every collider that belongs to the body
    std::vector<ColliderRec*> members;    // the solid convex ones that make its shape

    Matrix4x4 seen;  // kinematic bodies: the object's world matrix last followed
    bool seenValid = false;
    PoseStamp stamp;  // dynamic bodies: the object as the world last left it
    btTransform pose = btTransform::getIdentity();
    btQuaternion orientation = btQuaternion::getIdentity();

    bool hasMove = false;
    btVector3 moveTarget{0, 0, 0};
    bool moving = false;   // a move is under way in this step
    bool stopped = false;  // a sweep stopped the body at a solid in this step
    btVector3 restoreVelocity{0, 0, 0};
    btVector3 preVelocity{0, 0, 0};  // at the start of the step, for contacts
};

// Something a swept collider met on its way.
struct SweepHit {
    ColliderRec* self;
    ColliderRec* other;
    btScalar fraction;
    btVector3 point;
    btVector3 normal;
};

inline const Actor* ActorOf(const btCollisionObject* o) {
    return static_cast<const Actor*>(o->getUserPointer());
}

// Which pairs of Bullet objects may meet: different bodies, layers that meet, and a simulated
// dynamic body on at least one side.
inline bool PairAllowed(const uint32_t* meets, const btCollisionObject* a, const btCollisionObject* b) {
    const Actor* x = ActorOf(a);
    const Actor* y = ActorOf(b);
    if (!x || !y || x == y) return false;
    if (x->body && x->body == y->body) return false;
    if (!x->dynamicSide && !y->dynamicSide) return false;
    if (!x->HasColliders() || !y->HasColliders()) return false;
    return (meets[x->layer] >> y->layer) & 1u;
}

}  // namespace detail
}  // namespace engine
