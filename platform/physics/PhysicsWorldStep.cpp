// One physics step of the world (see PhysicsWorld.h): poses in, sweeps, Bullet's step, touching
// pairs out, poses back, contact calls.

#include <LinearMath/btTransformUtil.h>

#include <algorithm>
#include <cstring>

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

// Writes a world pose into an object's local pose under its parent.
void WritePose(SceneObject& o, const btVector3& position, const btQuaternion& rotation) {
    Vector3 p = FromBt(position);
    Quaternion q = FromBt(rotation);
    Transform& t = o.transform();
    if (SceneObject* parent = o.parent()) {
        const Transform& pt = parent->transform();
        t.SetLocalPositionAndRotation(pt.InverseTransformPoint(p), Quaternion::Inverse(pt.rotation()) * q);
    } else {
        t.SetLocalPositionAndRotation(p, q);
    }
}

// The rotation turned by angular velocity w for dt, as Bullet integrates it (the exponential map,
// its turn per step capped at a quarter of pi). Turns of up to 0.2 rad a step, which covers every
// spin under the default cap of 7 rad/s, use the series of the same map, exact in float precision
// and free of trigonometry: hundreds of flying parts are turned every step.
btQuaternion Integrate(const btQuaternion& q, const btVector3& w, btScalar dt) {
    const btScalar a2 = w.length2() * dt * dt;  // squared turn of this step
    if (a2 == 0) return q;
    btQuaternion r;
    if (a2 < btScalar(0.04)) {
        const btScalar s = dt * btScalar(0.5) * (1 - a2 * (btScalar(1) / 24) * (1 - a2 * (btScalar(1) / 80)));
        const btScalar c = 1 - a2 * btScalar(0.125) * (1 - a2 * (btScalar(1) / 48));
        r = btQuaternion(w.x() * s, w.y() * s, w.z() * s, c) * q;
        // One Newton step back to unit length; the product of unit quaternions only drifts.
        r *= (3 - r.length2()) * btScalar(0.5);
        return r;
    }
    const btScalar threshold = btScalar(0.5) * SIMD_HALF_PI;
    btScalar angle = btSqrt(a2) / dt;
    if (angle * dt > threshold) angle = threshold / dt;
    const btVector3 axis = w * (btSin(btScalar(0.5) * angle * dt) / w.length());
    r = btQuaternion(axis.x(), axis.y(), axis.z(), btCos(angle * dt * btScalar(0.5))) * q;
    r.safeNormalize();
    return r;
}

// The same turn for a flyer, in the engine's own types: the series for turns of up to 0.2 rad a
// step, else Bullet's own form.
Quaternion Integrate(const Quaternion& q, const Vector3& w, float dt) {
    const float a2 = (w.x * w.x + w.y * w.y + w.z * w.z) * dt * dt;
    if (a2 == 0) return q;
    if (a2 >= 0.04f) return FromBt(Integrate(ToBt(q), ToBt(w), dt));
    const float s = dt * 0.5f * (1 - a2 * (1.0f / 24) * (1 - a2 * (1.0f / 80)));
    const float c = 1 - a2 * 0.125f * (1 - a2 * (1.0f / 48));
    const float x = w.x * s, y = w.y * s, z = w.z * s;
    const Quaternion r{c * q.x + x * q.w + y * q.z - z * q.y, c * q.y + y * q.w + z * q.x - x * q.z,
                       c * q.z + z * q.w + x * q.y - y * q.x, c * q.w - x * q.x - y * q.y - z * q.z};
    const float k = (3 - (r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w)) * 0.5f;
    return {r.x * k, r.y * k, r.z * k, r.w * k};
}

// Smallest thickness of a convex shape, for the sweep rule.
btScalar Thickness(const btCollisionShape& s) {
    btVector3 mn, mx;
    s.getAabb(btTransform::getIdentity(), mn, mx);
    btVector3 d = mx - mn;
    return std::max(btMin(d.x(), btMin(d.y(), d.z())), btScalar(kMinExtent));
}

uint64_t PairKey(const ColliderRec* a, const ColliderRec* b) {
    return a->serial < b->serial ? (uint64_t(a->serial) << 32) | b->serial
                                 : (uint64_t(b->serial) << 32) | a->serial;
}

struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const uint32_t* m, ColliderRec* s, std::vector<SweepHit>& h) : meets(m), self(s), hits(h) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return PairAllowed(meets, self->actor->object,
                           static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const Actor* a = ActorOf(r.m_hitCollisionObject);
        ColliderRec* other =
            a ? a->ColliderFor(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1) : nullptr;
        if (!other || !other->collider) return 1;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hits.push_back({self, other, r.m_hitFraction, r.m_hitPointLocal, n});
        // Every object met along the way is wanted, not only the nearest: the closest fraction
        // stays at 1.
        return 1;
    }
    const uint32_t* meets;
    ColliderRec* self;
    std::vector<SweepHit>& hits;
};

}  // namespace

// ------------------------------------------------------------------------------ poses

// Brings a collider's Bullet object in line with its scene object, which may have moved. True when
// it is part of its body's shape and that shape changed with it (the body's box is then due).
bool PhysicsWorld::Impl::FollowCollider(ColliderRec& c) {
    const btVector3 oldScale = c.scale;
    if (!UpdateFrame(c) || !c.actor) return false;
    ActorT& a = *c.actor;
    if (&a == c.satellite.get()) {
        c.satelliteObject->setWorldTransform(c.frame);
        c.satelliteObject->setInterpolationWorldTransform(c.frame);
        UpdateBox(a);
        return false;
    }
    BodyRec& b = *a.body;
    if (b.compound) {
        btTransform rel = b.pose.inverse() * c.frame;
        if (!SameTransform(rel, c.rel)) {
            c.rel = rel;
            b.compound->updateChildTransform(c.child, rel, true);
        } else if (c.scale != oldScale) {
            b.compound->recalculateLocalAabb();
        }
    }
    return true;
}

// The anchor's rigid pose, brought up to date. True when its members must be placed again: the
// anchor's scale changed, or it moved under a parent scaled unevenly (which skews what it carries).
bool PhysicsWorld::Impl::PoseAnchor(Anchor& a) {
    const SceneObject* o = a.object.get();
    if (!o) return false;
    const Transform& t = o->transform();
    const SceneObject* parent = o->parent();
    const ParentFrame* frame = parent ? &FrameOf(*parent) : nullptr;
    Vector3 scale;
    if (frame && a.valid && parent == a.parent && parent->transform().childChanges() == a.parentChanges) {
        // Nothing changed on the parent's children, the anchor's local pose among them: the anchor
        // stands where it stood, or rides on its parent.
        if (frame->version == a.parentVersion) return false;
        a.parentVersion = frame->version;
        a.pose.setBasis(frame->basis * a.localBasis);
        a.pose.setOrigin(ToBt(frame->matrix.MultiplyPoint3x4(a.localPosition)));
        a.seenValid = false;
        scale = Vector3::Scale(frame->scale, a.localScale);
    } else {
        const Matrix4x4& m = t.localToWorldMatrix();
        a.parent = parent;
        a.parentVersion = frame ? frame->version : 0;
        a.parentChanges = parent ? parent->transform().childChanges() : 0;
        a.localPosition = t.localPosition();
        a.localScale = t.localScale();
        a.localBasis.setRotation(ToBt(t.localRotation()));
        a.valid = true;
        if (a.seenValid && m.m == a.seen.m) return false;
        a.seen = m;
        a.seenValid = true;
        a.pose = btTransform(ToBt(t.rotation()), ToBt(t.position()));
        scale = t.lossyScale();
    }
    a.inverseValid = false;
    for (Group* g : a.groups) g->moved = true;
    bool again = scale != a.scale;
    a.scale = scale;
    if (!again && frame) again = frame->scale.x != frame->scale.y || frame->scale.y != frame->scale.z;
    if (!again) return false;
    for (Group* g : a.groups)
        for (ColliderRec* c : g->members) PlaceMember(*g, *c);
    return true;
}

// A member's place in its group, from its object's present pose.
void PhysicsWorld::Impl::PlaceMember(Group& g, ColliderRec& c) {
    UpdateFrame(c);
    c.rel = InverseOf(*g.anchor) * c.frame;
    g.compound.updateChildTransform(c.child, c.rel, false);
    const Transform& t = c.object->transform();
    c.localPosition = t.localPosition();
    c.localRotation = t.localRotation();
    c.localScale = t.localScale();
    g.shapeDirty = g.moved = true;
}

// The group at its anchor's pose, and its box in the broadphase (padded, as UpdateBox does, and
// made from the compound's box in the anchor's frame rather than from its members).
void PhysicsWorld::Impl::UpdateGroupBox(Group& g) {
    if (g.shapeDirty) {
        g.shapeDirty = false;
        g.compound.recalculateLocalAabb();
        g.compound.getAabb(btTransform::getIdentity(), g.localMin, g.localMax);
    }
    if (!g.moved) return;
    g.moved = false;
    const btTransform& pose = g.anchor->pose;
    g.object.setWorldTransform(pose);
    ActorT& a = g.actor;
    if (!a.inWorld) return;
    // The local box turned and moved: its centre goes with the pose, its half sizes through the
    // absolute rotation.
    const btMatrix3x3& r = pose.getBasis();
    const btVector3& o = pose.getOrigin();
    const float c[3] = {0.5f * (g.localMin.x() + g.localMax.x()), 0.5f * (g.localMin.y() + g.localMax.y()),
                        0.5f * (g.localMin.z() + g.localMax.z())};
    const float h[3] = {0.5f * (g.localMax.x() - g.localMin.x()), 0.5f * (g.localMax.y() - g.localMin.y()),
                        0.5f * (g.localMax.z() - g.localMin.z())};
    float lo[3], hi[3];
    for (int i = 0; i < 3; ++i) {
        const btVector3& row = r[i];
        const float centre = row.x() * c[0] + row.y() * c[1] + row.z() * c[2] + o[i];
        const float half = std::fabs(row.x()) * h[0] + std::fabs(row.y()) * h[1] + std::fabs(row.z()) * h[2];
        lo[i] = centre - half;
        hi[i] = centre + half;
    }
    FitBox(a, btVector3(lo[0], lo[1], lo[2]), btVector3(hi[0], hi[1], hi[2]));
}

const btTransform& PhysicsWorld::Impl::InverseOf(Anchor& a) {
    if (!a.inverseValid) {
        a.inverse = a.pose.inverse();
        a.inverseValid = true;
    }
    return a.inverse;
}

// One anchor brought in line: its pose, and, when something changed on its children, the members
// that moved on it (or left it, or changed layer: those are rebuilt).
void PhysicsWorld::Impl::SyncAnchor(Anchor& a) {
    const SceneObject* o = a.object.get();
    if (!o) return;  // going, with its members
    const bool placed = PoseAnchor(a);
    const uint32_t changes = o->transform().childChanges();
    if (changes != a.childChanges) {
        a.childChanges = changes;
        for (Group* g : a.groups)
            for (ColliderRec* c : g->members) {
                const SceneObject& m = *c->object;
                if (m.parent() != o || m.layer() != c->layer) {
                    MarkCollider(c);
                    if (c->body) MarkBody(c->body);
                    continue;
                }
                const Transform& t = m.transform();
                if (placed || (t.localPosition() == c->localPosition &&
                               t.localRotation() == c->localRotation && t.localScale() == c->localScale))
                    continue;
                PlaceMember(*g, *c);
            }
    }
    for (Group* g : a.groups) UpdateGroupBox(*g);
}

void PhysicsWorld::Impl::SyncPoses() {
    // The walk is bound by fetching records and scene objects; ask for them a little ahead.
    constexpr size_t kAhead = 4;
    for (size_t i = 0; i < active.size(); ++i) {
        if (i + 2 * kAhead < active.size()) __builtin_prefetch(active[i + 2 * kAhead]);
        if (i + kAhead < active.size()) {
            const char* o = reinterpret_cast<const char*>(active[i + kAhead]->object);
            for (size_t line = 0; line < sizeof(SceneObject); line += 64) __builtin_prefetch(o + line);
        }
        BodyRec& b = *active[i];
        if (b.object->layer() != b.actor.layer) MarkBody(&b);
        const Transform& t = b.object->transform();
        // Kinematic bodies follow their objects; a dynamic body whose object was moved by game code
        // (or carried by a moving parent) is teleported there with its velocity kept.
        if (b.dynamic) {
            if (b.stamp.Same(*b.object)) continue;
            b.pose = PoseOf(t);
            b.orientation = ToBt(t.rotation());
            b.stamp.Take(*b.object);
        } else {
            const Matrix4x4& m = t.localToWorldMatrix();
            if (b.seenValid && m.m == b.seen.m) continue;
            b.seen = m;
            b.seenValid = true;
            b.pose = PoseOf(t);
        }
        if (b.actor.inWorld || b.dynamic) {
            b.bt->setWorldTransform(b.pose);
            b.bt->setInterpolationWorldTransform(b.pose);
        }
        // The colliders on the body's own object move with it; the others are checked below.
        bool box = b.actor.inWorld;
        for (ColliderRec* c : b.colliders)
            if (c->object == b.object) box = FollowCollider(*c) || box;
        if (box) UpdateBox(b.actor);
    }
    for (Anchor* a : anchors) SyncAnchor(*a);
    for (ColliderRec* cp : followed) {
        ColliderRec& c = *cp;
        if (!c.collider) continue;
        if (c.object->layer() != c.layer) {
            MarkCollider(&c);
            continue;
        }
        const Matrix4x4& m = c.object->transform().localToWorldMatrix();
        if (c.seenValid && m.m == c.seen.m) continue;
        if (FollowCollider(c)) UpdateBox(c.actor->body->actor);
    }
    Rebuild();
    syncedChanges = Transform::changeCount();
}

// ------------------------------------------------------------------------------ stepping

void PhysicsWorld::Impl::Step(btScalar dt) {
    ++stepCount;
    Rebuild();
    SyncPoses();
    touches.clear();
    BeginStep(dt);
    world.stepSimulation(dt, 0, dt);
    CollectManifolds();
    EndStep(dt);
    Fly(dt);
    FinishTouches();
    Dispatch();
}

void PhysicsWorld::Impl::BeginStep(btScalar dt) {
    sweeps = 0;
    for (BodyRec* bp : active) {
        BodyRec& b = *bp;
        b.moving = b.stopped = false;
        b.preVelocity.setZero();
        btRigidBody& bt = *b.bt;
        if (b.dynamic) {
            btVector3 v = bt.getLinearVelocity();
            btVector3 w = bt.getAngularVelocity();
            b.preVelocity = v;
            if (b.hasMove) {
                // The move's velocity for this one step, without gravity; the body's own velocity
                // comes back afterwards.
                b.hasMove = false;
                b.moving = true;
                b.restoreVelocity = v;
                v = (b.moveTarget - bt.getWorldTransform().getOrigin()) / dt * bt.getLinearFactor();
                bt.setLinearVelocity(v);
                bt.setGravity(btVector3(0, 0, 0));
                bt.setDamping(0, bt.getAngularDamping());
                b.preVelocity = v;
            } else {
                v += Gravity(b) * dt * bt.getLinearFactor();
            }
            SweepBody(b, v, w * bt.getAngularFactor(), dt, true);
        } else if (b.hasMove) {
            // A kinematic move: swept from where the body stands, then the object is put at the
            // target for this step's contacts, and the solver sees the body's speed.
            b.hasMove = false;
            b.moving = true;
            btVector3 v = (b.moveTarget - b.pose.getOrigin()) / dt;
            b.preVelocity = v;
            SweepBody(b, v, btVector3(0, 0, 0), dt, false);
            Transform& t = b.object->transform();
            t.SetPosition(FromBt(b.moveTarget));
            b.pose = PoseOf(t);
            b.seen = t.localToWorldMatrix();
            bt.setWorldTransform(b.pose);
            bt.setInterpolationWorldTransform(b.pose);
            bt.setLinearVelocity(v);
            for (ColliderRec* c : b.colliders) FollowCollider(*c);
            UpdateBox(b.actor);
        }
    }
}

void PhysicsWorld::Impl::SweepBody(BodyRec& b, const btVector3& v, const btVector3& w, btScalar dt,
                                   bool stop) {
    if (b.colliders.empty()) return;
    const btTransform& p0 = b.dynamic ? b.bt->getWorldTransform() : b.pose;
    const btTransform inv = p0.inverse();
    btScalar thinnest = BT_LARGE_FLOAT, reach = 0;
    for (ColliderRec* c : b.colliders) {
        if (!c->shape || !c->convex() || !c->actor || !c->actor->inWorld) continue;
        thinnest = std::min(thinnest, Thickness(*c->shape));
        btVector3 center;
        btScalar radius;
        c->shape->getBoundingSphere(center, radius);
        reach = std::max(reach, (inv * c->frame).getOrigin().length() + radius);
    }
    if (thinnest == BT_LARGE_FLOAT) return;
    const btScalar travel = v.length() * dt + w.length() * dt * reach;
    if (travel <= kSweepShare * thinnest) return;

    btTransform p1;
    btTransformUtil::integrateTransform(p0, v, w, dt, p1);
    hits.clear();
    for (ColliderRec* c : b.colliders) {
        if (!c->shape || !c->convex() || !c->actor || !c->actor->inWorld) continue;
        btTransform to = p1 * (inv * c->frame);
        SweepCallback cb(meets, c, hits);
        world.convexSweepTest(static_cast<const btConvexShape*>(c->shape.get()), c->frame, to, cb);
        ++sweeps;
    }
    // The first solid not already touched stops a dynamic body; everything met before it is met.
    btScalar first = 1;
    btVector3 normal(0, 0, 0);
    for (const SweepHit& h : hits) {
        if (h.self->trigger || h.other->trigger || !h.other->actor) continue;
        if (!h.other->actor->object->hasContactResponse()) continue;
        if (WasTouching(PairKey(h.self, h.other), false)) continue;
        if (h.fraction < first) first = h.fraction, normal = h.normal;
    }
    for (const SweepHit& h : hits) {
        if (h.fraction > first + 1e-5f) continue;
        // Orient the normal toward `self`, whichever way the sweep reported it.
        btVector3 n = h.normal;
        if (n.dot(h.self->frame.getOrigin() - h.point) < 0) n = -n;
        AddTouch(h.self, h.other, 0, h.point, n);
    }
    if (!stop || first >= 1) return;
    // Stop at the solid: this step covers only the way to it, and the velocity into its surface
    // is gone afterwards, as a resting contact would leave it.
    btRigidBody& bt = *b.bt;
    b.stopped = true;
    btVector3 n = normal.fuzzyZero() ? btVector3(0, 0, 0) : normal.normalized();
    if (n.dot(v) > 0) n = -n;
    btVector3 after = v - n * std::min(btScalar(0), v.dot(n));
    if (b.moving)
        b.restoreVelocity = b.restoreVelocity - n * std::min(btScalar(0), b.restoreVelocity.dot(n));
    else
        b.restoreVelocity = after;
    // A hair past the touch, so that the next step's detection finds the pair touching whatever the
    // shapes (Bullet's box-box test, for one, reports nothing for boxes that merely meet).
    const btScalar way = v.length() * dt;
    const btScalar share = way > 0 ? btMin(btScalar(1), first + kStopSkin / way) : first;
    bt.setLinearVelocity(v * share);
    bt.setAngularVelocity(w * share);
    bt.setGravity(btVector3(0, 0, 0));
}

void PhysicsWorld::Impl::EndStep(btScalar dt) {
    for (BodyRec* bp : active) {
        BodyRec& b = *bp;
        btRigidBody& bt = *b.bt;
        if (!b.dynamic) {
            if (b.moving) bt.setLinearVelocity(btVector3(0, 0, 0));
            b.moving = false;
            continue;
        }
        if (b.free) {
            // Bullet's own order: velocity (gravity, then drag) first, then the pose.
            btVector3 v = bt.getLinearVelocity();
            if (!b.moving) {
                if (!b.stopped) v += Gravity(b) * dt * bt.getLinearFactor();
                v *= b.linearKeep;
            }
            btVector3 w = bt.getAngularVelocity() * b.angularKeep;
            b.orientation = Integrate(b.orientation, w, dt);
            bt.setWorldTransform(btTransform(b.orientation, bt.getWorldTransform().getOrigin() + v * dt));
            bt.setLinearVelocity(v);
            bt.setAngularVelocity(w);
        }
        if (b.moving || b.stopped) {
            if (b.moving) {
                btTransform t = bt.getWorldTransform();
                if ((t.getOrigin() - b.moveTarget).length2() < 1e-6f) {
                    t.setOrigin(b.moveTarget);
                    bt.setWorldTransform(t);
                }
            }
            bt.setLinearVelocity(b.restoreVelocity * bt.getLinearFactor());
            bt.setGravity(Gravity(b));
            bt.setDamping(b.linearDamping, bt.getAngularDamping());
        }
        b.moving = b.stopped = false;
        btVector3 w = bt.getAngularVelocity();
        const btScalar cap = b.rb->maxAngularVelocity();
        if (w.length2() > cap * cap) bt.setAngularVelocity(w * (cap / w.length()));
        b.pose = bt.getWorldTransform();
        if (!b.free) b.orientation = b.pose.getRotation();
        WritePose(*b.object, b.pose.getOrigin(), b.orientation);
        b.stamp.Take(*b.object);
        for (ColliderRec* c : b.colliders)
            if (c->object == b.object) FollowCollider(*c);
        UpdateBox(b.actor);
    }
}

// The frame of a parent of anchors or flyers as it stands in this step, taken once per step.
const ParentFrame& PhysicsWorld::Impl::FrameOf(const SceneObject& parent) {
    // Most anchors and flyers share a parent (the turning tower): the last frame asked for first.
    if (lastFrame && lastFrame->step == stepCount && lastFrameOf == &parent &&
        lastFrame->object.get() == &parent)
        return *lastFrame;
    ParentFrame& f = parentFrames[&parent];
    lastFrameOf = &parent;
    lastFrame = &f;
    if (f.step == stepCount && f.object.get() == &parent) return f;
    f.step = stepCount;
    const Transform& t = parent.transform();
    const Matrix4x4& m = t.localToWorldMatrix();
    if (f.object.get() == &parent && m.m == f.matrix.m) return f;
    f.object = const_cast<SceneObject*>(&parent);
    f.matrix = m;
    f.inverse = t.worldToLocalMatrix();
    f.rotation = t.rotation();
    f.basis.setRotation(ToBt(f.rotation));
    f.unturn = Matrix4x4::TRS(Vector3::zero(), Quaternion::Inverse(f.rotation), Vector3::one());
    f.scale = t.lossyScale();
    f.version = ++frameVersions;
    return f;
}

namespace {

// The space of a flyer's parent as plain numbers: rows of world-to-local for offsets, and of the
// undone turn for directions (identity for a flyer without a parent).
struct FlightSpace {
    const ParentFrame* frame = nullptr;
    float toLocal[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    float unturn[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

    void Take(const ParentFrame* f) {
        frame = f;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                toLocal[r * 3 + c] = f ? f->inverse.m[c][r] : (r == c ? 1.0f : 0.0f);
                unturn[r * 3 + c] = f ? f->unturn.m[c][r] : (r == c ? 1.0f : 0.0f);
            }
    }
};

// One flyer's step: velocity (gravity, then drag) as Bullet integrates it, then the move and the
// turn of this step, each turned into the parent's space, written to the object.
void FlyOne(Flyers& f, size_t i, const FlightSpace& s, float dt) {
    Transform& t = f.object[i]->transform();
    const float* toLocal = s.toLocal;
    const float* unturn = s.unturn;
    Vector3 position;
    if (f.hasMove[i]) {
        f.hasMove[i] = false;
        position = s.frame ? s.frame->inverse.MultiplyPoint3x4(f.moveTarget[i]) : f.moveTarget[i];
    } else {
        const float k = f.linearKeep[i];
        const float vx = (f.vx[i] + f.gx[i]) * k, vy = (f.vy[i] + f.gy[i]) * k, vz = (f.vz[i] + f.gz[i]) * k;
        f.vx[i] = vx, f.vy[i] = vy, f.vz[i] = vz;
        const Vector3& p = t.localPosition();
        position = {p.x + (toLocal[0] * vx + toLocal[1] * vy + toLocal[2] * vz) * dt,
                    p.y + (toLocal[3] * vx + toLocal[4] * vy + toLocal[5] * vz) * dt,
                    p.z + (toLocal[6] * vx + toLocal[7] * vy + toLocal[8] * vz) * dt};
    }
    const float k = f.angularKeep[i];
    const float wx = f.wx[i] * k, wy = f.wy[i] * k, wz = f.wz[i] * k;
    f.wx[i] = wx, f.wy[i] = wy, f.wz[i] = wz;
    const Vector3 w{unturn[0] * wx + unturn[1] * wy + unturn[2] * wz,
                    unturn[3] * wx + unturn[4] * wy + unturn[5] * wz,
                    unturn[6] * wx + unturn[7] * wy + unturn[8] * wz};
    t.SetSimulatedLocalPose(position, Integrate(t.localRotation(), w, dt));
}

// Four flyers of one parent from record i on, none with a move pending: FlyOne's operations in
// FlyOne's order, each lane of a vector holding one flyer, so every flyer ends exactly where FlyOne
// would put it (a smashed tower keeps hundreds in the air, and their step is mostly this
// arithmetic). Turns the series does not cover go through FlyOne's own Integrate.
using Float4 = float __attribute__((vector_size(16)));

Float4 Load4(const float* p) {
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
void Store4(float* p, Float4 v) {
    std::memcpy(p, &v, sizeof v);
}

void FlyFour(Flyers& f, size_t i, const FlightSpace& s, float dt) {
    Transform* t[4] = {&f.object[i]->transform(), &f.object[i + 1]->transform(),
                       &f.object[i + 2]->transform(), &f.object[i + 3]->transform()};
    // Vectors made whole from their lanes (not written lane by lane, which would read them back
    // through memory).
    auto lanes = [](auto of) { return Float4{of(0), of(1), of(2), of(3)}; };
    Float4 vx = Load4(&f.vx[i]), vy = Load4(&f.vy[i]), vz = Load4(&f.vz[i]);
    const Float4 gx = Load4(&f.gx[i]), gy = Load4(&f.gy[i]), gz = Load4(&f.gz[i]);
    const Float4 keep = Load4(&f.linearKeep[i]);
    Float4 px = lanes([&](int l) { return t[l]->localPosition().x; });
    Float4 py = lanes([&](int l) { return t[l]->localPosition().y; });
    Float4 pz = lanes([&](int l) { return t[l]->localPosition().z; });
    Float4 ax = Load4(&f.wx[i]), ay = Load4(&f.wy[i]), az = Load4(&f.wz[i]);
    const Float4 turnKeep = Load4(&f.angularKeep[i]);
    const Float4 qx = lanes([&](int l) { return t[l]->localRotation().x; });
    const Float4 qy = lanes([&](int l) { return t[l]->localRotation().y; });
    const Float4 qz = lanes([&](int l) { return t[l]->localRotation().z; });
    const Float4 qw = lanes([&](int l) { return t[l]->localRotation().w; });
    const float* m = s.toLocal;
    const float* u = s.unturn;
    vx = (vx + gx) * keep, vy = (vy + gy) * keep, vz = (vz + gz) * keep;
    px = px + (m[0] * vx + m[1] * vy + m[2] * vz) * dt;
    py = py + (m[3] * vx + m[4] * vy + m[5] * vz) * dt;
    pz = pz + (m[6] * vx + m[7] * vy + m[8] * vz) * dt;
    ax = ax * turnKeep, ay = ay * turnKeep, az = az * turnKeep;
    const Float4 wx = u[0] * ax + u[1] * ay + u[2] * az;
    const Float4 wy = u[3] * ax + u[4] * ay + u[5] * az;
    const Float4 wz = u[6] * ax + u[7] * ay + u[8] * az;
    // Integrate's series, term for term.
    const Float4 a2 = (wx * wx + wy * wy + wz * wz) * dt * dt;
    const Float4 sn = dt * 0.5f * (1.0f - a2 * (1.0f / 24) * (1.0f - a2 * (1.0f / 80)));
    const Float4 c = 1.0f - a2 * 0.125f * (1.0f - a2 * (1.0f / 48));
    const Float4 x = wx * sn, y = wy * sn, z = wz * sn;
    const Float4 rx = c * qx + x * qw + y * qz - z * qy, ry = c * qy + y * qw + z * qx - x * qz,
                 rz = c * qz + z * qw + x * qy - y * qx, rw = c * qw - x * qx - y * qy - z * qz;
    const Float4 n = (3.0f - (rx * rx + ry * ry + rz * rz + rw * rw)) * 0.5f;
    Store4(&f.vx[i], vx), Store4(&f.vy[i], vy), Store4(&f.vz[i], vz);
    Store4(&f.wx[i], ax), Store4(&f.wy[i], ay), Store4(&f.wz[i], az);
    for (int l = 0; l < 4; ++l) {
        const Quaternion q = a2[l] == 0 || a2[l] >= 0.04f
                                 ? Integrate(t[l]->localRotation(), Vector3{wx[l], wy[l], wz[l]}, dt)
                                 : Quaternion{rx[l] * n[l], ry[l] * n[l], rz[l] * n[l], rw[l] * n[l]};
        t[l]->SetSimulatedLocalPose({px[l], py[l], pz[l]}, q);
    }
}

}  // namespace

// Flyers meet nothing, so their whole step is one pass over their objects' local poses (see
// FlyOne), four at a time where four in a row share a parent.
void PhysicsWorld::Impl::Fly(btScalar dt) {
    // Frames of parents that have gone are dropped.
    for (auto it = parentFrames.begin(); it != parentFrames.end();)
        it = it->second.object ? std::next(it) : parentFrames.erase(it);
    lastFrame = nullptr;
    FlightSpace space;
    const SceneObject* lastParent = nullptr;
    // The walk is bound by fetching the scene objects; ask for them a few flyers ahead.
    constexpr size_t kAhead = 8;
    const size_t count = flyers.size();
    SceneObject* const* objects = flyers.object.data();
    const uint8_t* moves = flyers.hasMove.data();
    for (size_t i = 0; i < count;) {
        for (size_t j = i + kAhead; j < std::min(count, i + kAhead + 4); ++j) {
            SceneObject* next = objects[j];
            __builtin_prefetch(&next->transform().localPosition(), 1);
            __builtin_prefetch(&next->children());
        }
        if (const SceneObject* parent = objects[i]->parent(); parent != lastParent) {
            lastParent = parent;
            space.Take(parent ? &FrameOf(*parent) : nullptr);
        }
        if (i + 4 <= count && !moves[i] && !moves[i + 1] && !moves[i + 2] && !moves[i + 3] &&
            objects[i + 1]->parent() == lastParent && objects[i + 2]->parent() == lastParent &&
            objects[i + 3]->parent() == lastParent) {
            FlyFour(flyers, i, space, dt);
            i += 4;
        } else {
            FlyOne(flyers, i, space, dt);
            ++i;
        }
    }
}

// ------------------------------------------------------------------------------ contacts

void PhysicsWorld::Impl::AddTouch(ColliderRec* x, ColliderRec* y, btScalar distance, const btVector3& point,
                                  const btVector3& normalTowardX) {
    if (x == y || !x->collider || !y->collider) return;
    btVector3 n = normalTowardX;
    if (x->serial > y->serial) {
        std::swap(x, y);
        n = -n;
    }
    Touch t;
    t.key = (uint64_t(x->serial) << 32) | y->serial;
    t.a = x;
    t.b = y;
    t.distance = distance;
    t.count = 1;
    t.points[0] = {point, n, distance};
    touches.push_back(t);
}

// Whether the pair touched in the last step as that kind of pair.
bool PhysicsWorld::Impl::WasTouching(uint64_t key, bool trigger) const {
    auto it = std::lower_bound(previous.begin(), previous.end(), key,
                               [](const Touch& t, uint64_t k) { return t.key < k; });
    return it != previous.end() && it->key == key && it->trigger == trigger;
}

void PhysicsWorld::Impl::CollectManifolds() {
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const ActorT* x = ActorOf(m->getBody0());
        const ActorT* y = ActorOf(m->getBody1());
        if (!x || !y) continue;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            if (p.getDistance() > kStayDistance) continue;
            ColliderRec* a = x->ColliderFor(p.m_index0);
            ColliderRec* b = y->ColliderFor(p.m_index1);
            if (!a || !b) continue;
            AddTouch(a, b, p.getDistance(), (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f,
                     p.m_normalWorldOnB);
        }
    }
}

void PhysicsWorld::Impl::FinishTouches() {
    std::sort(touches.begin(), touches.end(), [](const Touch& l, const Touch& r) {
        return l.key != r.key ? l.key < r.key : l.distance < r.distance;
    });
    // One entry per pair: its closest distance and up to four points, deepest first.
    size_t w = 0;
    for (size_t r = 0; r < touches.size(); ++r) {
        if (w > 0 && touches[w - 1].key == touches[r].key) {
            Touch& into = touches[w - 1];
            if (into.count < Collision::kMaxContacts) into.points[into.count++] = touches[r].points[0];
            continue;
        }
        touches[w++] = touches[r];
    }
    touches.resize(w);
    // A new pair needs its surfaces to meet; one that touched as the same kind may hover apart.
    w = 0;
    for (size_t r = 0; r < touches.size(); ++r) {
        Touch& t = touches[r];
        t.trigger = t.a->trigger || t.b->trigger;
        if (t.distance > 0 && !(t.distance <= kStayDistance && WasTouching(t.key, t.trigger))) continue;
        touches[w++] = t;
    }
    touches.resize(w);

    events.clear();
    size_t p = 0;
    for (const Touch& t : touches) {
        while (p < previous.size() && previous[p].key < t.key) ++p;
        if (p < previous.size() && previous[p].key == t.key && previous[p].trigger == t.trigger) continue;
        Event& e = events.emplace_back();
        e.a = t.a->collider;
        e.b = t.b->collider;
        e.bodyA = t.a->body ? t.a->body->rb : nullptr;
        e.bodyB = t.b->body ? t.b->body->rb : nullptr;
        e.trigger = t.trigger;
        e.count = t.count;
        for (int i = 0; i < t.count; ++i) e.points[i] = t.points[i];
        e.velocityA = t.a->body ? t.a->body->preVelocity : btVector3(0, 0, 0);
        e.velocityB = t.b->body ? t.b->body->preVelocity : btVector3(0, 0, 0);
    }
    // The records named here may be freed by the next structure pass: only keys and kinds are
    // read from the last step's pairs.
    previous.swap(touches);
    touches.clear();
}

void PhysicsWorld::Impl::Dispatch() {
    for (size_t i = 0; i < events.size(); ++i) {
        const Event& e = events[i];
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!a || !b || !a->inWorld() || !b->inWorld()) continue;
        Deliver(e, false);
        Deliver(e, true);
    }
    events.clear();
}

void PhysicsWorld::Impl::Deliver(const Event& e, bool sideB) {
    const Ref<Collider>& selfRef = sideB ? e.b : e.a;
    const Ref<Collider>& otherRef = sideB ? e.a : e.b;
    const Ref<Rigidbody>& selfBody = sideB ? e.bodyB : e.bodyA;
    const Ref<Rigidbody>& otherBody = sideB ? e.bodyA : e.bodyB;
    Collider* self = selfRef.get();
    Collider* other = otherRef.get();
    if (!self || !other) return;

    Collision collision;
    if (!e.trigger) {
        collision.collider = other;
        collision.rigidbody = otherBody.get();
        collision.sceneObject = otherBody ? otherBody->sceneObject() : other->sceneObject();
        btVector3 rv = sideB ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
        collision.relativeVelocity = FromBt(rv);
        collision.contactCount = e.count;
        for (int i = 0; i < e.count; ++i) {
            const ContactData& d = e.points[i];
            ContactPoint& cp = collision.points[i];
            cp.point = FromBt(d.point);
            btVector3 n = d.normal.fuzzyZero() ? d.normal : d.normal.normalized();
            cp.normal = FromBt(sideB ? -n : n);
            cp.separation = d.separation;
            cp.thisCollider = self;
            cp.otherCollider = other;
        }
    }
    // The collider's own object, then its body's object when that is another one.
    Ref<SceneObject> receivers[2] = {self->sceneObject(), nullptr};
    if (Rigidbody* body = selfBody.get(); body && body->sceneObject() != self->sceneObject())
        receivers[1] = body->sceneObject();
    for (const Ref<SceneObject>& r : receivers) {
        for (size_t k = 0;; ++k) {
            SceneObject* o = r.get();
            Collider* otherNow = otherRef.get();
            if (!o || !otherNow || k >= o->components().size()) break;
            Component* comp = o->components()[k].get();
            if (!comp->isActiveAndEnabled()) continue;
            if (e.trigger)
                comp->OnTriggerEnter(*otherNow);
            else
                comp->OnCollisionEnter(collision);
        }
    }
}

}  // namespace engine
