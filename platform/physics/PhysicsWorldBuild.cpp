// The structure pass of the physics world: records made Bullet objects, rebuilt when bodies and
// colliders come and go or change kind, trigger flag, geometry or layer.

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/physics/BulletMemory.h"
#include "platform/physics/HullShape.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {

using namespace detail;

namespace {

bool SameTransform(const btTransform& a, const btTransform& b) {
    const btScalar e = 1e-6f;
    if ((a.getOrigin() - b.getOrigin()).length2() > e * e) return false;
    for (int i = 0; i < 3; ++i)
        if ((a.getBasis()[i] - b.getBasis()[i]).length2() > e * e) return false;
    return true;
}

btVector3 SafeScale(const Vector3& s) {
    auto fix = [](float v) { return std::fabs(v) < kMinExtent ? (v < 0 ? -kMinExtent : kMinExtent) : v; };
    return {fix(s.x), fix(s.y), fix(s.z)};
}

// Bullet's damping keeps (1 - d)^dt of the velocity per step; the engine's drag keeps
// 1 / (1 + drag * dt). Matched at the fixed step.
btScalar DampingFor(float drag) {
    const double dt = Clock::kFixedDelta;
    if (drag <= 0) return 0;
    return static_cast<btScalar>(std::clamp(1.0 - std::pow(1.0 + drag * dt, -1.0 / dt), 0.0, 1.0));
}

}  // namespace

PhysicsWorld::Impl::Impl() {
    // Asked for its answer's sake only: a world brings the pool for Bullet's memory into the
    // program, installed before main.
    static_cast<void>(detail::BulletMemory::Installed());
    for (uint32_t& m : meets) m = ~0u;
    meets[LayerMask::kKilled] = 0;
    for (uint32_t& m : meets) m &= ~(1u << LayerMask::kKilled);
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // New pairs are looked for once per step, for everything that moved, rather than at every move:
    // most moves are tower parts, which meet only the few dynamic bodies.
    broadphase.m_deferedcollide = true;
    world.setGravity(btVector3(0, -9.81f, 0));
    // Sleeping objects (the kinematic and static ones) get their boxes updated when they move.
    world.setForceUpdateAllAabbs(false);
    // Overlaps are undone by moving the bodies apart, never by giving them speed: a ball the game
    // holds still (no gravity, no velocity) stays resting where a wall stopped it.
    world.getSolverInfo().m_splitImpulse = true;
    world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
}

PhysicsWorld::Impl::~Impl() {
    for (Anchor* a : anchors)
        for (Group* g : a->groups) world.removeCollisionObject(&g->object);
    for (auto& b : bodies) {
        RemoveBody(*b);
        if (b->rb) b->rb->link_.Clear();
    }
    for (auto& c : colliders) {
        RemoveSatellite(*c);
        if (c->collider) c->collider->link_.Clear();
    }
}

btVector3 PhysicsWorld::Impl::Gravity(const BodyRec& b) const {
    return b.rb && b.rb->useGravity() ? world.getGravity() : btVector3(0, 0, 0);
}

btVector3 PhysicsWorld::Impl::GravityStep(const BodyRec& b) const {
    return Gravity(b) * static_cast<btScalar>(Clock::kFixedDelta) * b.bt->getLinearFactor();
}

void PhysicsWorld::Impl::MarkCollider(ColliderRec* c) {
    structureDirty = true;
    if (c->dirty) return;
    c->dirty = true;
    dirtyColliders.push_back(c);
}

void PhysicsWorld::Impl::MarkBody(BodyRec* b) {
    structureDirty = true;
    if (b->dirty) return;
    b->dirty = true;
    dirtyBodies.push_back(b);
}

BodyRec* PhysicsWorld::Impl::FindBody(const ColliderRec& c) const {
    for (const SceneObject* o = c.object; o; o = o->parent())
        for (const auto& comp : o->components())
            if (auto* rb = detail::ComponentAs<Rigidbody>(comp.get()); rb && rb->link_.rec)
                return rb->link_.rec;
    return nullptr;
}

CookedMesh* PhysicsWorld::Impl::Cook(const CollisionMeshPtr& mesh) {
    if (!mesh) return nullptr;
    auto it = cooked.find(mesh.get());
    if (it != cooked.end() && !it->second->expired()) return it->second.get();
    // New geometry, or an address reused by new geometry: drop what has lost its source, then cook.
    for (auto i = cooked.begin(); i != cooked.end();)
        i = i->second->expired() ? cooked.erase(i) : std::next(i);
    auto& slot = cooked[mesh.get()];
    slot = std::make_unique<CookedMesh>(mesh);
    return slot.get();
}

void PhysicsWorld::Impl::RebuildShape(ColliderRec& c) {
    // Take the old shape out of Bullet before it goes.
    LeaveGroup(c);
    if (c.actor) {
        if (c.actor == c.satellite.get())
            RemoveSatellite(c);
        else if (c.actor->body)
            RemoveBody(*c.actor->body);
        c.actor = nullptr;
    }
    c.shape.reset();
    c.cooked = nullptr;
    c.geo = c.collider->geometry();
    c.trigger = c.collider->isTrigger();
    c.layer = c.object->layer();
    using Kind = Collider::Geometry::Kind;
    switch (c.geo.kind) {
        case Kind::Sphere:
            c.shape = std::make_unique<btSphereShape>(std::max(std::fabs(c.geo.radius), kMinExtent));
            break;
        case Kind::Box: {
            btVector3 half = ToBt(c.geo.size).absolute() * 0.5f;
            half.setMax(btVector3(kMinExtent, kMinExtent, kMinExtent));
            auto box = std::make_unique<btBoxShape>(half);
            box->setMargin(std::min(kMargin, half[half.minAxis()]));
            c.shape = std::move(box);
            break;
        }
        case Kind::ConvexMesh:
            c.cooked = Cook(c.geo.mesh);
            if (c.cooked && c.cooked->valid()) {
                c.shape = std::make_unique<HullShape>(*c.cooked, kMargin);
            }
            break;
        case Kind::TriangleMesh:
            c.cooked = Cook(c.geo.mesh);
            if (c.cooked && c.cooked->valid())
                if (btBvhTriangleMeshShape* tree = c.cooked->tree())
                    c.shape = std::make_unique<btScaledBvhTriangleMeshShape>(tree, btVector3(1, 1, 1));
            break;
    }
    if (!c.shape)
        Log::Warning("MeshCollider on \"" + c.object->name() +
                     "\" has no usable geometry and collides with nothing");
    c.scale = btVector3(1, 1, 1);
    c.seenValid = false;
    UpdateFrame(c);
}

void PhysicsWorld::Impl::ApplyScale(ColliderRec& c, const btVector3& scale) {
    c.scale = scale;
    if (!c.shape) return;
    using Kind = Collider::Geometry::Kind;
    btVector3 a = scale.absolute();
    switch (c.geo.kind) {
        case Kind::Sphere: {
            btScalar s = a[a.maxAxis()];
            c.shape->setLocalScaling(btVector3(s, s, s));
            break;
        }
        case Kind::Box:
            c.shape->setLocalScaling(a);
            break;
        case Kind::ConvexMesh:
        case Kind::TriangleMesh:
            c.shape->setLocalScaling(scale);
            break;
    }
}

// Reads the collider's frame and scale from its object; true when either changed.
bool PhysicsWorld::Impl::UpdateFrame(ColliderRec& c) {
    const Transform& t = c.object->transform();
    const Matrix4x4& m = t.localToWorldMatrix();
    c.seen = m;
    c.seenValid = true;
    btTransform frame(ToBt(t.rotation()), ToBt(m.MultiplyPoint3x4(c.geo.center)));
    btVector3 scale = SafeScale(t.lossyScale());
    bool scaled = scale != c.scale;
    if (scaled) ApplyScale(c, scale);
    bool moved = !SameTransform(frame, c.frame);
    c.frame = frame;
    return moved || scaled;
}

void PhysicsWorld::Impl::RemoveSatellite(ColliderRec& c) {
    if (c.satellite && c.satellite->inWorld) {
        world.removeCollisionObject(c.satelliteObject.get());
        c.satellite->inWorld = false;
    }
    if (c.actor == c.satellite.get()) c.actor = nullptr;
}

void PhysicsWorld::Impl::RemoveBody(BodyRec& b) {
    if (b.actor.inWorld) {
        world.removeRigidBody(b.bt.get());
        b.actor.inWorld = false;
    }
}

// The broadphase box of an object that moved. Dynamic ones are Bullet's to track; kinematic and
// static ones get a padded box, filed again only when the object leaves it: a turning tower moves
// hundreds of parts a little at every step, and the broadphase only needs to know they are near.
void PhysicsWorld::Impl::UpdateBox(ActorT& a) {
    if (!a.inWorld) return;
    if (a.dynamicSide) {
        world.updateSingleAabb(a.object);
        return;
    }
    btVector3 mn, mx;
    a.object->getCollisionShape()->getAabb(a.object->getWorldTransform(), mn, mx);
    FitBox(a, mn, mx);
}

// Files the actor's box anew, with room to move, once the box mn..mx has left the one filed.
void PhysicsWorld::Impl::FitBox(ActorT& a, const btVector3& mn, const btVector3& mx) {
    if (a.boxValid && mn.x() >= a.boxMin.x() && mn.y() >= a.boxMin.y() && mn.z() >= a.boxMin.z() &&
        mx.x() <= a.boxMax.x() && mx.y() <= a.boxMax.y() && mx.z() <= a.boxMax.z())
        return;
    btVector3 pad = (mx - mn) * kBoxSlack;
    pad.setMax(btVector3(kStayDistance, kStayDistance, kStayDistance));
    a.boxMin = mn - pad;
    a.boxMax = mx + pad;
    a.boxValid = true;
    world.getBroadphase()->setAabb(a.object->getBroadphaseHandle(), a.boxMin, a.boxMax,
                                   world.getDispatcher());
}

void PhysicsWorld::Impl::PlaceSatellite(ColliderRec& c, BodyRec* b) {
    RemoveSatellite(c);
    c.child = -1;
    if (!c.shape) return;
    if (!c.satellite) {
        c.satellite = std::make_unique<ActorT>();
        c.satelliteObject = std::make_unique<btCollisionObject>();
        c.satelliteObject->setUserPointer(c.satellite.get());
    }
    ActorT& a = *c.satellite;
    btCollisionObject* o = c.satelliteObject.get();
    o->setCollisionShape(c.shape.get());
    int flags = b ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    o->setFriction(kFriction);
    o->setWorldTransform(c.frame);
    o->setInterpolationWorldTransform(c.frame);
    a.object = o;
    a.body = b;
    a.single = &c;
    a.members = nullptr;
    a.layer = c.layer;
    a.dynamicSide = b && b->dynamic;
    a.trigger = c.trigger;
    world.addCollisionObject(o, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    o->forceActivationState(a.dynamicSide ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    a.inWorld = true;
    a.boxValid = false;
    c.actor = &a;
}

// A body rides in its parent's groups when it follows its object, has every collider on that
// object, and those colliders are convex (or have no shape at all).
bool PhysicsWorld::Impl::Carries(const BodyRec& b) const {
    if (!carrying || b.dynamic || b.noCarry || !b.object->parent() || b.colliders.empty()) return false;
    for (const ColliderRec* c : b.colliders)
        if (c->object != b.object || (c->shape && !c->convex())) return false;
    return true;
}

// A static collider rides in its parent's group when it is convex.
bool PhysicsWorld::Impl::Carries(const ColliderRec& c) const {
    return carrying && c.shape && c.convex() && c.object->parent();
}

void PhysicsWorld::Impl::JoinGroup(ColliderRec& c, bool kinematic) {
    SceneObject* object = c.object->parent();
    std::unique_ptr<Anchor>& anchorSlot = anchorsByObject[object];
    if (!anchorSlot) {
        anchorSlot = std::make_unique<Anchor>();
        anchorSlot->key = object;
    }
    Anchor& a = *anchorSlot;
    // An emptied anchor whose object has gone may meet a new object at the same address.
    if (a.object.get() != object) {
        a.object = object;
        a.valid = a.seenValid = false;
    }
    if (a.index < 0) {
        a.index = static_cast<int>(anchors.size());
        anchors.push_back(&a);
    }
    const Group::Key key{object, c.layer, c.trigger, kinematic};
    std::unique_ptr<Group>& slot = groupsByKey[key];
    if (!slot) {
        slot = std::make_unique<Group>();
        Group& g = *slot;
        g.key = key;
        int flags = kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        g.object.setCollisionFlags(flags);
        g.object.setCollisionShape(&g.compound);
        g.object.setFriction(kFriction);
        g.object.setUserPointer(&g.actor);
        g.actor.object = &g.object;
        g.actor.members = &g.members;
        g.actor.layer = c.layer;
        g.actor.trigger = c.trigger;
    }
    Group& g = *slot;
    g.anchor = &a;
    // The member is placed against the anchor's present pose.
    PoseAnchor(a);
    c.rel = InverseOf(a) * c.frame;
    c.child = g.compound.getNumChildShapes();
    g.compound.addChildShape(c.rel, c.shape.get());
    g.members.push_back(&c);
    c.group = &g;
    c.actor = &g.actor;
    const Transform& t = c.object->transform();
    c.localPosition = t.localPosition();
    c.localRotation = t.localRotation();
    c.localScale = t.localScale();
    g.shapeDirty = g.moved = true;
    if (g.index < 0) {
        g.object.setWorldTransform(a.pose);
        g.object.setInterpolationWorldTransform(a.pose);
        world.addCollisionObject(&g.object, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
        g.object.forceActivationState(ISLAND_SLEEPING);
        g.actor.inWorld = true;
        g.actor.boxValid = false;
        g.index = static_cast<int>(a.groups.size());
        a.groups.push_back(&g);
        ++groupsInWorld;
    }
}

void PhysicsWorld::Impl::LeaveGroup(ColliderRec& c) {
    Group* g = c.group;
    if (!g) return;
    // Bullet moves the last child into the gap; the members follow suit.
    const int i = c.child;
    g->compound.removeChildShapeByIndex(i);
    ColliderRec* last = g->members.back();
    g->members[i] = last;
    last->child = i;
    g->members.pop_back();
    c.group = nullptr;
    c.child = -1;
    c.actor = nullptr;
    g->shapeDirty = g->moved = true;
    if (!g->members.empty()) return;
    world.removeCollisionObject(&g->object);
    g->actor.inWorld = false;
    --groupsInWorld;
    Anchor& a = *g->anchor;
    Group* moved = a.groups.back();
    a.groups[g->index] = moved;
    moved->index = g->index;
    a.groups.pop_back();
    g->index = -1;
    if (!g->doomed) {
        g->doomed = true;
        emptyGroups.push_back(g);
    }
    if (!a.groups.empty()) return;
    Anchor* movedAnchor = anchors.back();
    anchors[a.index] = movedAnchor;
    movedAnchor->index = a.index;
    anchors.pop_back();
    a.index = -1;
    if (!a.doomed) {
        a.doomed = true;
        emptyAnchors.push_back(&a);
    }
}

void PhysicsWorld::Impl::Detach(ColliderRec& c) {
    RemoveSatellite(c);
    LeaveGroup(c);
}

// Colliders in a group ride with it, and those on their body's own object with the body; the rest
// are followed one by one at every step.
void PhysicsWorld::Impl::UpdateFollowed(ColliderRec& c) {
    const bool want = c.collider && c.actor && !c.group && !(c.body && c.object == c.body->object);
    if (want == (c.followed >= 0)) return;
    if (want) {
        c.followed = static_cast<int>(followed.size());
        followed.push_back(&c);
        return;
    }
    ColliderRec* last = followed.back();
    followed[c.followed] = last;
    last->followed = c.followed;
    followed.pop_back();
    c.followed = -1;
}

void PhysicsWorld::Impl::AddActive(BodyRec& b) {
    if (b.active >= 0) return;
    b.active = static_cast<int>(active.size());
    active.push_back(&b);
}

void PhysicsWorld::Impl::RemoveActive(BodyRec& b) {
    if (b.active < 0) return;
    BodyRec* last = active.back();
    active[b.active] = last;
    last->active = b.active;
    active.pop_back();
    b.active = -1;
}

void PhysicsWorld::Impl::EnterFlight(BodyRec& b) {
    RemoveActive(b);
    b.flyer = static_cast<int>(flyers.size());
    flyers.Add(&b, b.object, FromBt(b.bt->getLinearVelocity()), FromBt(b.bt->getAngularVelocity()),
               FromBt(GravityStep(b)), b.linearKeep, b.angularKeep, b.hasMove, FromBt(b.moveTarget));
    b.hasMove = false;
}

// Hands a flyer's state back to its body record.
void PhysicsWorld::Impl::LeaveFlight(BodyRec& b) {
    if (b.flyer < 0) return;
    const size_t i = static_cast<size_t>(b.flyer);
    const Transform& t = b.object->transform();
    b.pose = PoseOf(t);
    b.orientation = ToBt(t.rotation());
    b.bt->setWorldTransform(b.pose);
    b.bt->setLinearVelocity(ToBt(flyers.velocity(i)));
    b.bt->setAngularVelocity(ToBt(flyers.angular(i)));
    b.hasMove = flyers.hasMove[i];
    b.moveTarget = ToBt(flyers.moveTarget[i]);
    b.stamp.Take(*b.object);
    flyers.RemoveSwapLast(i);
    if (i < flyers.size()) flyers.body[i]->flyer = b.flyer;
    b.flyer = -1;
}

void PhysicsWorld::Impl::RebuildBody(BodyRec& b) {
    b.dirty = false;
    LeaveFlight(b);
    RemoveBody(b);
    for (ColliderRec* c : b.colliders) Detach(*c);
    if (b.carried) {
        b.carried = false;
        --carriedBodies;
    }
    Rigidbody& rb = *b.rb;
    btRigidBody& bt = *b.bt;
    const bool wasDynamic = b.dynamic;
    b.dynamic = !rb.followsTransform();
    if (wasDynamic && !b.dynamic) {
        rb.velocity_ = FromBt(bt.getLinearVelocity());
        rb.angularVelocity_ = FromBt(bt.getAngularVelocity());
    }
    const Transform& t = b.object->transform();
    b.pose = PoseOf(t);
    b.orientation = ToBt(t.rotation());
    b.seen = t.localToWorldMatrix();
    b.seenValid = true;
    b.stamp.Take(*b.object);
    const int layer = b.object->layer();

    // The solid convex colliders on the body's layer make its shape; the rest ride along as
    // objects of their own.
    b.members.clear();
    for (ColliderRec* c : b.colliders) {
        UpdateFrame(*c);
        c->layer = c->object->layer();
        c->actor = nullptr;
        c->child = -1;
        if (c->shape && c->convex() && !c->trigger && c->layer == layer) b.members.push_back(c);
    }
    // A carried body's colliders all go to its parent's groups: the body has no shape of its own.
    const bool carried = Carries(b);
    if (carried) b.members.clear();
    b.compound.reset();
    b.actor.single = nullptr;
    b.actor.members = nullptr;
    btCollisionShape* shape = &empty;
    const btTransform inv = b.pose.inverse();
    if (b.members.size() == 1 && b.members[0]->object == b.object &&
        b.members[0]->geo.center == Vector3::zero()) {
        shape = b.members[0]->shape.get();
        b.actor.single = b.members[0];
        b.members[0]->rel = btTransform::getIdentity();
    } else if (!b.members.empty()) {
        b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.members.size()));
        for (size_t i = 0; i < b.members.size(); ++i) {
            ColliderRec* c = b.members[i];
            c->rel = inv * c->frame;
            c->child = static_cast<int>(i);
            b.compound->addChildShape(c->rel, c->shape.get());
        }
        shape = b.compound.get();
        b.actor.members = &b.members;
    }
    for (ColliderRec* c : b.members) c->actor = &b.actor;
    bt.setCollisionShape(shape);

    if (b.dynamic) {
        // Inertia of the box around all the body's colliders (a unit box without any); the body
        // turns about its object's origin.
        btVector3 mn(-0.5f, -0.5f, -0.5f), mx(0.5f, 0.5f, 0.5f);
        bool any = false;
        for (ColliderRec* c : b.colliders) {
            if (!c->shape) continue;
            btVector3 cmn, cmx;
            c->shape->getAabb(inv * c->frame, cmn, cmx);
            if (!any)
                mn = cmn, mx = cmx;
            else
                mn.setMin(cmn), mx.setMax(cmx);
            any = true;
        }
        btVector3 d = (mx - mn);
        d.setMax(btVector3(1e-3f, 1e-3f, 1e-3f));
        const btScalar m = rb.mass();
        btVector3 inertia(m / 12 * (d.y() * d.y() + d.z() * d.z()), m / 12 * (d.x() * d.x() + d.z() * d.z()),
                          m / 12 * (d.x() * d.x() + d.y() * d.y()));
        bt.setCollisionFlags(bt.getCollisionFlags() &
                             ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT));
        bt.setMassProps(m, inertia);
    } else {
        bt.setCollisionFlags((bt.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
        bt.setMassProps(0, btVector3(0, 0, 0));
    }
    using RC = RigidbodyConstraints;
    const RC k = rb.constraints();
    bt.setLinearFactor(btVector3(HasAll(k, RC::FreezePositionX) ? 0 : 1,
                                 HasAll(k, RC::FreezePositionY) ? 0 : 1,
                                 HasAll(k, RC::FreezePositionZ) ? 0 : 1));
    bt.setAngularFactor(btVector3(HasAll(k, RC::FreezeRotationX) ? 0 : 1,
                                  HasAll(k, RC::FreezeRotationY) ? 0 : 1,
                                  HasAll(k, RC::FreezeRotationZ) ? 0 : 1));
    b.linearDamping = DampingFor(rb.drag());
    bt.setDamping(b.linearDamping, DampingFor(rb.angularDrag()));
    // No gyroscopic term: spin is given by the game directly and bodies may lack inertia.
    bt.setFlags(rb.useGravity() ? 0 : BT_DISABLE_WORLD_GRAVITY);
    bt.setGravity(Gravity(b));
    bt.setWorldTransform(b.pose);
    bt.setInterpolationWorldTransform(b.pose);
    bt.updateInertiaTensor();
    if (b.dynamic && !wasDynamic) {
        bt.setLinearVelocity(ToBt(rb.velocity_));
        bt.setAngularVelocity(ToBt(rb.MaskAngular(rb.angularVelocity_)));
    } else if (!b.dynamic) {
        bt.setLinearVelocity(btVector3(0, 0, 0));
        bt.setAngularVelocity(btVector3(0, 0, 0));
    }
    bt.setInterpolationLinearVelocity(bt.getLinearVelocity());
    bt.setInterpolationAngularVelocity(bt.getAngularVelocity());

    const btScalar dt = static_cast<btScalar>(Clock::kFixedDelta);
    b.linearKeep = 1 / (1 + rb.drag() * dt);
    b.angularKeep = 1 / (1 + rb.angularDrag() * dt);
    b.free = b.dynamic && b.members.empty();
    b.actor.layer = layer;
    b.actor.dynamicSide = b.dynamic;
    b.actor.trigger = false;
    if (!b.members.empty()) {
        world.addRigidBody(&bt, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
        // Kinematic bodies sleep: Bullet then leaves them alone and they move only when the world
        // moves them. Dynamic ones never sleep, so a ball held still by the game keeps its contacts.
        bt.forceActivationState(b.dynamic ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        b.actor.inWorld = true;
        b.actor.boxValid = false;
    }
    if (carried) {
        b.carried = true;
        ++carriedBodies;
        b.preVelocity.setZero();
        for (ColliderRec* c : b.colliders)
            if (c->shape) JoinGroup(*c, true);
        RemoveActive(b);
        return;
    }
    for (ColliderRec* c : b.colliders)
        if (c->actor != &b.actor) PlaceSatellite(*c, &b);
    if (b.free && b.colliders.empty())
        EnterFlight(b);
    else
        AddActive(b);
}

void PhysicsWorld::Impl::Rebuild() {
    if (!structureDirty) return;
    structureDirty = false;
    // Bodies that came or went: their colliders look for their body again.
    for (size_t i = 0; i < dirtyBodies.size(); ++i) {
        BodyRec* b = dirtyBodies[i];
        if (!b->rb) {
            for (ColliderRec* c : b->colliders) {
                c->body = nullptr;
                MarkCollider(c);
            }
            b->colliders.clear();
            b->members.clear();
        } else if (b->rehome) {
            b->rehome = false;
            for (Collider* col : b->object->GetComponentsInChildren<Collider>())
                if (col->link_.rec) MarkCollider(col->link_.rec);
        }
    }
    for (size_t i = 0; i < dirtyColliders.size(); ++i) {
        ColliderRec* c = dirtyColliders[i];
        c->dirty = false;
        BodyRec* nb = c->collider ? FindBody(*c) : nullptr;
        if (nb != c->body) {
            if (c->body) {
                auto& list = c->body->colliders;
                if (auto it = std::find(list.begin(), list.end(), c); it != list.end()) list.erase(it);
                MarkBody(c->body);
            }
            c->body = nb;
            if (nb) nb->colliders.push_back(c);
        }
        if (!c->collider) continue;
        RebuildShape(*c);
        if (c->body)
            MarkBody(c->body);
        else if (Carries(*c))
            JoinGroup(*c, false);
        else
            PlaceSatellite(*c, nullptr);
    }
    for (size_t i = 0; i < dirtyBodies.size(); ++i)
        if (dirtyBodies[i]->rb)
            RebuildBody(*dirtyBodies[i]);
        else
            dirtyBodies[i]->dirty = false;
    for (ColliderRec* c : dirtyColliders) UpdateFollowed(*c);
    for (BodyRec* b : dirtyBodies)
        for (ColliderRec* c : b->colliders) UpdateFollowed(*c);
    dirtyBodies.clear();
    dirtyColliders.clear();
    FreeZombies();
}

void PhysicsWorld::Impl::FreeZombies() {
    for (Group* g : emptyGroups) {
        g->doomed = false;
        if (g->members.empty()) groupsByKey.erase(g->key);
    }
    emptyGroups.clear();
    for (Anchor* a : emptyAnchors) {
        a->doomed = false;
        if (a->groups.empty()) anchorsByObject.erase(a->key);
    }
    emptyAnchors.clear();
    for (ColliderRec* c : deadColliders) {
        Detach(*c);
        UpdateFollowed(*c);
        size_t i = c->index;
        colliders[i] = std::move(colliders.back());
        colliders[i]->index = i;
        colliders.pop_back();
    }
    deadColliders.clear();
    for (BodyRec* b : deadBodies) {
        RemoveBody(*b);
        size_t i = b->index;
        bodies[i] = std::move(bodies.back());
        bodies[i]->index = i;
        bodies.pop_back();
    }
    deadBodies.clear();
}

}  // namespace engine
