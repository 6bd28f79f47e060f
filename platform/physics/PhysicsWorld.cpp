/*
 * Puts the engine's Rigidbody and Collider components into a Bullet world and answers ray casts,
 * bounds and velocity or pose requests about them. Registering a component creates a heap record,
 * links the component to it and marks it. Later changes mostly just mark records again, and
 * SyncTransforms runs Rebuild before it takes poses. Ray casts sync first, so they see objects
 * moved since the last step. A body's state lives in one of three places, which the accessors
 * choose between: the component when the body is not dynamic, a flyer slot when its flyer index is
 * not negative, and Bullet's body otherwise.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/math/Bounds.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {

using namespace detail;

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

// Defined here because unique_ptr can destroy Impl only where its full definition is visible; the
// header merely declares it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(double dt) {
    const auto start = std::chrono::steady_clock::now();
    impl_->Step(static_cast<btScalar>(dt));
    // A run that never asks keeps only the last few.
    if (impl_->stepTimes.size() >= 256)
        impl_->stepTimes.erase(impl_->stepTimes.begin(), impl_->stepTimes.begin() + 128);
    // When 256 entries are stored, the oldest 128 go first, so this push leaves 129. Dropping a
    // block at a time avoids shifting the whole vector on every step.
    impl_->stepTimes.push_back(
        std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count());
}

std::vector<float> PhysicsWorld::TakeStepTimes() {
    std::vector<float> out;
    // The swap hands over the stored times and leaves an empty list behind, so each time is
    // returned once.
    out.swap(impl_->stepTimes);
    return out;
}

Vector3 PhysicsWorld::gravity() const {
    return FromBt(impl_->world.getGravity());
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    // The world's value changes first, then each active body gets the one Gravity works out for
    // it. Flyers need their own loop because they store a gravity step per slot instead of using a
    // Bullet body's gravity.
    impl_->world.setGravity(ToBt(g));
    for (BodyRec* b : impl_->active) b->bt->setGravity(impl_->Gravity(*b));
    for (size_t i = 0; i < impl_->flyers.size(); ++i)
        impl_->flyers.SetGravityStep(i, FromBt(impl_->GravityStep(*impl_->flyers.body[i])));
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= LayerMask::kLayerCount || b < 0 || b >= LayerMask::kLayerCount) return;
    // Stopping when nothing changes avoids marking every object on both layers for no reason.
    if (GetIgnoreLayerCollision(a, b) == ignore) return;
    if (ignore) {
        // Both rows are updated so the table stays symmetric: ignoring layers 3 and 5 clears bit 5
        // of meets[3] and bit 3 of meets[5]. GetIgnoreLayerCollision relies on this, as it reads
        // one row only.
        impl_->meets[a] &= ~(1u << b);
        impl_->meets[b] &= ~(1u << a);
    } else {
        impl_->meets[a] |= 1u << b;
        impl_->meets[b] |= 1u << a;
    }
    // Pairs are filtered when they form: objects on either layer enter the broadphase again.
    for (BodyRec* body : impl_->active)
        if (body->actor.layer == a || body->actor.layer == b) impl_->MarkBody(body);
    // A record whose collider is null has been unregistered and is skipped.
    for (auto& c : impl_->colliders)
        if (c->collider && (c->layer == a || c->layer == b)) impl_->MarkCollider(c.get());
}

// Switching changes which Bullet object a collider belongs to, so every live body and collider is
// marked to be placed again; setting the current value costs nothing.
void PhysicsWorld::SetGroupByParent(bool on) {
    if (impl_->carrying == on) return;
    impl_->carrying = on;
    for (auto& b : impl_->bodies)
        if (b->rb) impl_->MarkBody(b.get());
    for (auto& c : impl_->colliders)
        if (c->collider) impl_->MarkCollider(c.get());
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    // Layers out of range count as not ignored, and IgnoreLayerCollision leaves the table alone
    // for them.
    if (a < 0 || a >= LayerMask::kLayerCount || b < 0 || b >= LayerMask::kLayerCount) return false;
    return !((impl_->meets[a] >> b) & 1u);
}

void PhysicsWorld::SyncTransforms() {
    // Structure comes before poses, so that poses are taken for the objects as they now are. The
    // pose pass is skipped while the global transform change count equals the one recorded in
    // syncedChanges.
    impl_->Rebuild();
    if (impl_->syncedChanges != Transform::changeCount()) impl_->SyncPoses();
}

namespace {

// Collects ray hits in one of two ways: with a null out it narrows to the nearest hit and keeps it
// in best, otherwise it appends every accepted hit to out in the order Bullet reports them.
struct RayCallback final : btCollisionWorld::RayResultCallback {
    RayCallback(uint32_t m, bool t, const btVector3& f, const btVector3& to, btScalar len,
                std::vector<RaycastHit>* all)
        : mask(m), triggers(t), from(f), dir(to - f), length(len), out(all) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Actor* a = ActorOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        // The layer is tested as a bit of the mask, so an object on layer 5 passes only if bit 5
        // is set. Rejecting here spares the exact shape test.
        if (!a || !a->HasColliders() || !((mask >> a->layer) & 1u)) return false;
        // Triggers are objects of their own (or groups of triggers), so the test on the object is exact.
        return triggers || !a->trigger;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const Actor* a = ActorOf(r.m_collisionObject);
        // One Bullet object can stand for several colliders, so the index Bullet reports picks the
        // one that was hit; -1 is passed when there is no shape info.
        ColliderRec* c =
            a ? a->ColliderFor(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1) : nullptr;
        // Returning the fraction unchanged discards this hit without shortening the ray, so
        // colliders behind it can still be found.
        if (!c || !c->collider) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit hit;
        hit.collider = c->collider;
        hit.point = FromBt(from + dir * r.m_hitFraction);
        // A near-zero normal is passed on as it is, since normalizing it would divide by almost
        // nothing.
        hit.normal = FromBt(n.fuzzyZero() ? n : n.normalized());
        // The hit fraction runs from 0 to 1 along the whole segment: 0.25 on a ray of length 40
        // gives a distance of 10.
        hit.distance = r.m_hitFraction * length;
        if (out) {
            out->push_back(hit);
            // The fraction must stay at its starting value here, or Bullet would skip hits farther
            // away than this one.
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        // hasHit() tests this pointer, so Raycast would report a miss if it were not set.
        m_collisionObject = r.m_collisionObject;
        best = hit;
        return r.m_hitFraction;
    }
    uint32_t mask;
    bool triggers;
    btVector3 from, dir;
    btScalar length;
    std::vector<RaycastHit>* out;
    RaycastHit best;
};

// Ray casts further than this are cut short: float precision would not serve them anyway.
constexpr float kMaxRay = 1e5f;

}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           RaycastHit* hit, uint32_t layerMask, bool includeTriggers) {
    Vector3 d = direction.normalized();
    // Written as a negated comparison so that a NaN distance is refused as well as zero and
    // negative ones. An infinite distance passes and is cut to kMaxRay below.
    if (d == Vector3::zero() || !(maxDistance > 0)) return false;
    SyncTransforms();
    float len = std::min(maxDistance, kMaxRay);
    btVector3 from = ToBt(origin), to = ToBt(origin + d * len);
    RayCallback cb(layerMask, includeTriggers, from, to, len, nullptr);
    impl_->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    // The caller's hit is written only on success and may be null when just the answer matters.
    if (hit) *hit = cb.best;
    return true;
}

void PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                              uint32_t layerMask, bool includeTriggers, std::vector<RaycastHit>& out) {
    // Cleared before the checks, so a refused ray leaves an empty list and not the previous
    // results.
    out.clear();
    Vector3 d = direction.normalized();
    if (d == Vector3::zero() || !(maxDistance > 0)) return;
    SyncTransforms();
    float len = std::min(maxDistance, kMaxRay);
    btVector3 from = ToBt(origin), to = ToBt(origin + d * len);
    RayCallback cb(layerMask, includeTriggers, from, to, len, &out);
    impl_->world.rayTest(from, to, cb);
    // Nearest first; a triangle mesh reports each triangle the ray crosses, so only the nearest hit
    // of each collider is kept.
    std::stable_sort(out.begin(), out.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    // Compacts in place: out[0..w) holds the kept hits. Sorted hits A at 1, B at 2 and A at 3
    // become A, B with w = 2. The search is quadratic in the number of hits, but needs no extra
    // memory.
    size_t w = 0;
    for (size_t r = 0; r < out.size(); ++r) {
        bool seen = false;
        for (size_t k = 0; k < w && !seen; ++k) seen = out[k].collider == out[r].collider;
        if (!seen) out[w++] = out[r];
    }
    out.resize(w);
}

PhysicsWorld::Stats PhysicsWorld::stats() const {
    Stats s;
    for (auto& c : impl_->colliders)
        if (c->collider) ++s.colliders;
    // Carried bodies exist here only as a count, so they are added to the sizes of the active and
    // flyer lists.
    s.bodies = static_cast<int>(impl_->active.size() + impl_->flyers.size()) + impl_->carriedBodies;
    s.groups = impl_->groupsInWorld;
    s.flyers = static_cast<int>(impl_->flyers.size());
    s.bulletObjects = impl_->world.getNumCollisionObjects();
    s.sweepsLastStep = impl_->sweeps;
    for (auto& [mesh, cm] : impl_->cooked)
        if (!cm->expired()) ++s.cookedMeshes;
    return s;
}

// ------------------------------------------------------------------------------ components

void PhysicsWorld::Register(Collider& c) {
    // A collider that already has a record is left alone, so registering twice is harmless.
    if (c.link_.rec) return;
    auto rec = std::make_unique<ColliderRec>();
    rec->collider = &c;
    rec->object = c.sceneObject();
    rec->serial = impl_->nextSerial++;
    // The index is the slot the record is about to take, so it must be read before the push.
    // Moving the unique_ptr does not move the record, so the pointers stored in link_ and in the
    // marks stay valid.
    rec->index = impl_->colliders.size();
    c.link_.world = this;
    c.link_.rec = rec.get();
    impl_->MarkCollider(rec.get());
    impl_->colliders.push_back(std::move(rec));
}

void PhysicsWorld::Unregister(Collider& c) {
    ColliderRec* rec = c.link_.rec;
    // The link is cut at once, but the record is not freed here: it goes on the dead list with a
    // null collider, which is how the loops and ray hits in this code recognise it.
    c.link_.Clear();
    if (!rec) return;
    rec->collider = nullptr;
    impl_->deadColliders.push_back(rec);
    impl_->Detach(*rec);
    impl_->MarkCollider(rec);
}

void PhysicsWorld::ColliderChanged(Collider& c) {
    if (c.link_.rec) impl_->MarkCollider(c.link_.rec);
}

// Reads the transform and geometry directly, so the result is current without a sync and the
// collider need not be registered.
Bounds PhysicsWorld::ColliderBounds(const Collider& c) {
    const Transform& t = c.sceneObject()->transform();
    const Matrix4x4& m = t.localToWorldMatrix();
    Collider::Geometry g = c.geometry();
    using Kind = Collider::Geometry::Kind;
    Vector3 lo, hi;
    if (g.kind == Kind::Sphere) {
        Vector3 s = t.lossyScale();
        // A sphere stays a sphere under uneven scale by taking the largest absolute axis: radius
        // 0.5 at scale (1, -3, 2) gives 1.5, hence a box 3 wide.
        float r = std::fabs(g.radius) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        return Bounds(m.MultiplyPoint3x4(g.center), Vector3(2 * r, 2 * r, 2 * r));
    }
    if (g.kind == Kind::Box) {
        Vector3 h = g.size * 0.5f;
        lo = g.center - h;
        hi = g.center + h;
    } else {
        CookedMesh* cm = impl_->Cook(g.mesh);
        // A mesh without usable cooked data gets a default Bounds.
        if (!cm || !cm->valid()) return Bounds();
        lo = FromBt(cm->min());
        hi = FromBt(cm->max());
    }
    Bounds out;
    // Bits 0, 1 and 2 of i choose the high side on x, y and z, so i = 5 is (hi.x, lo.y, hi.z). All
    // eight corners are needed because rotation can make any of them the extreme one. The first
    // corner starts the box, so the default Bounds never counts towards it.
    for (int i = 0; i < 8; ++i) {
        Vector3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        Vector3 w = m.MultiplyPoint3x4(corner);
        if (i == 0)
            out = Bounds(w, Vector3::zero());
        else
            out.Encapsulate(w);
    }
    return out;
}

void PhysicsWorld::Register(Rigidbody& b) {
    if (b.link_.rec) return;
    auto rec = std::make_unique<BodyRec>();
    rec->rb = &b;
    rec->object = b.sceneObject();
    rec->index = impl_->bodies.size();
    rec->rehome = true;
    btTransform pose = PoseOf(b.transform());
    // Mass 0 makes Bullet treat the new body as static, and with no motion state its pose is set
    // directly by this code.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &impl_->empty);
    info.m_startWorldTransform = pose;
    info.m_friction = kFriction;
    rec->bt = std::make_unique<btRigidBody>(info);
    // Leads from Bullet's object back to the actor inside the record, which keeps its address when
    // the record's owner is moved into the list.
    rec->bt->setUserPointer(&rec->actor);
    rec->actor.object = rec->bt.get();
    rec->actor.body = rec.get();
    rec->actor.layer = b.sceneObject()->layer();
    rec->pose = pose;
    b.link_.world = this;
    b.link_.rec = rec.get();
    impl_->MarkBody(rec.get());
    impl_->bodies.push_back(std::move(rec));
}

void PhysicsWorld::Unregister(Rigidbody& b) {
    BodyRec* rec = b.link_.rec;
    b.link_.Clear();
    if (!rec) return;
    impl_->LeaveFlight(*rec);
    impl_->RemoveActive(*rec);
    // The flag is cleared together with the count, so a body is never subtracted twice.
    if (rec->carried) {
        rec->carried = false;
        --impl_->carriedBodies;
    }
    // With the link gone, BodyVelocity and BodyAngularVelocity read the component, so the last
    // simulated values are saved there. They are read from Bullet's body, which for a flyer relies
    // on LeaveFlight having run first.
    if (rec->dynamic) {
        b.velocity_ = FromBt(rec->bt->getLinearVelocity());
        b.angularVelocity_ = FromBt(rec->bt->getAngularVelocity());
    }
    rec->rb = nullptr;
    impl_->deadBodies.push_back(rec);
    impl_->RemoveBody(*rec);
    impl_->MarkBody(rec);
}

void PhysicsWorld::BodyChanged(Rigidbody& b) {
    if (b.link_.rec) impl_->MarkBody(b.link_.rec);
}

// A flyer keeps its state in its compact record, other simulated bodies in Bullet's body; bodies the
// world does not simulate keep their velocities in the component.
Vector3 PhysicsWorld::BodyVelocity(const Rigidbody& b) const {
    const BodyRec* rec = b.link_.rec;
    if (!rec || !rec->dynamic) return b.velocity_;
    if (rec->flyer >= 0) return impl_->flyers.velocity(static_cast<size_t>(rec->flyer));
    return FromBt(rec->bt->getLinearVelocity());
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& b, const Vector3& v) {
    BodyRec* rec = b.link_.rec;
    // Only simulated bodies are handled here; the component's own velocity_ is not touched.
    if (!rec || !rec->dynamic) return;
    if (rec->flyer >= 0)
        impl_->flyers.SetVelocity(static_cast<size_t>(rec->flyer), v);
    else
        rec->bt->setLinearVelocity(ToBt(v));
}

Vector3 PhysicsWorld::BodyAngularVelocity(const Rigidbody& b) const {
    const BodyRec* rec = b.link_.rec;
    if (!rec || !rec->dynamic) return b.angularVelocity_;
    if (rec->flyer >= 0) return impl_->flyers.angular(static_cast<size_t>(rec->flyer));
    return FromBt(rec->bt->getAngularVelocity());
}

void PhysicsWorld::SetBodyAngularVelocity(Rigidbody& b, const Vector3& w) {
    BodyRec* rec = b.link_.rec;
    if (!rec || !rec->dynamic) return;
    if (rec->flyer >= 0)
        impl_->flyers.SetAngular(static_cast<size_t>(rec->flyer), w);
    else
        rec->bt->setAngularVelocity(ToBt(w));
}

// A dynamic body's pose is the world's, unless game code has moved its object since the last step
// (it will be teleported there); every other body stands where its object does, flyers included
// (their pose is their object's).
Vector3 PhysicsWorld::BodyPosition(const Rigidbody& b) const {
    const BodyRec* rec = b.link_.rec;
    const Transform& t = b.transform();
    if (!rec || !rec->dynamic) return t.position();
    if (rec->flyer >= 0) return t.position();
    return rec->stamp.Same(*b.sceneObject()) ? FromBt(rec->bt->getWorldTransform().getOrigin())
                                             : t.position();
}

Quaternion PhysicsWorld::BodyRotation(const Rigidbody& b) const {
    const BodyRec* rec = b.link_.rec;
    const Transform& t = b.transform();
    if (!rec || !rec->dynamic) return t.rotation();
    if (rec->flyer >= 0) return t.rotation();
    // The rotation comes from the quaternion kept in the record, not from Bullet's matrix.
    return rec->stamp.Same(*b.sceneObject()) ? FromBt(rec->orientation) : t.rotation();
}

// A null p or r leaves that half of the pose as it is.
void PhysicsWorld::SetBodyPose(Rigidbody& b, const Vector3* p, const Quaternion* r) {
    BodyRec* rec = b.link_.rec;
    Transform& t = b.transform();
    if (p) t.SetPosition(*p);
    if (r) t.SetRotation(*r);
    // Without a dynamic record the object's transform is all there is to set, and a dirty body is
    // still waiting to be rebuilt.
    if (!rec || !rec->dynamic || rec->dirty) return;
    // The object now stands where the body is to be: a dynamic body goes there at once (the others
    // take their objects' poses at every step anyway).
    if (rec->flyer >= 0) {
        // Setting a pose cancels a pending MoveBody, which would otherwise still pull the body to
        // its old target.
        impl_->flyers.hasMove[static_cast<size_t>(rec->flyer)] = false;
        return;
    }
    rec->hasMove = false;
    rec->pose = PoseOf(t);
    rec->orientation = ToBt(t.rotation());
    // Taken after the transform is written, so this change does not look like game code moving the
    // object, which would lead to another teleport.
    rec->stamp.Take(*b.sceneObject());
    rec->bt->setWorldTransform(rec->pose);
    // Bullet keeps a second pose for interpolation; it is set too so that it does not stay at the
    // old place.
    rec->bt->setInterpolationWorldTransform(rec->pose);
    impl_->UpdateBox(rec->actor);
}

// Only records the target, for a later step to act on; a second call before then replaces the
// first.
void PhysicsWorld::MoveBody(Rigidbody& b, const Vector3& target) {
    BodyRec* rec = b.link_.rec;
    if (!rec) return;
    if (rec->flyer >= 0) {
        impl_->flyers.hasMove[static_cast<size_t>(rec->flyer)] = true;
        impl_->flyers.moveTarget[static_cast<size_t>(rec->flyer)] = target;
        return;
    }
    // A kinematic body that makes moves is stepped on its own, where its moves are swept.
    if (!rec->dynamic && !rec->noCarry) {
        // Set once, so repeated moves do not mark the body again. The mark is needed only if the
        // body is currently carried in a group and has to leave it.
        rec->noCarry = true;
        if (rec->carried) impl_->MarkBody(rec);
    }
    rec->hasMove = true;
    rec->moveTarget = ToBt(target);
}

}  // namespace engine
