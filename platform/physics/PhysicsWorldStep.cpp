// One physics step of the world (see PhysicsWorld.h): poses in, sweeps, Bullet's step, touching
// pairs out, poses back, contact calls.

#include <LinearMath/btTransformUtil.h>

#include <algorithm>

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

// The anchor's rigid pose, when it moved. True when the members must be placed again: the anchor's
// scale changed, or it moved under a parent scaled unevenly (which skews what it carries).
bool PhysicsWorld::Impl::PoseGroup(Group& g) {
    const SceneObject* anchor = g.anchor.get();
    if (!anchor) return false;
    const Transform& t = anchor->transform();
    const Matrix4x4& m = t.localToWorldMatrix();
    if (g.seenValid && m.m == g.seen.m) return false;
    g.seen = m;
    g.seenValid = true;
    g.pose = btTransform(ToBt(t.rotation()), ToBt(t.position()));
    g.inverse = g.pose.inverse();
    g.object.setWorldTransform(g.pose);
    g.object.setInterpolationWorldTransform(g.pose);
    g.moved = true;
    const Vector3 scale = t.lossyScale();
    bool again = scale != g.scale;
    g.scale = scale;
    if (!again && anchor->parent()) {
        const Vector3 s = anchor->parent()->transform().lossyScale();
        again = s.x != s.y || s.y != s.z;
    }
    if (!again) return false;
    for (ColliderRec* c : g.members) PlaceMember(g, *c);
    return true;
}

// A member's place in its group, from its object's present pose.
void PhysicsWorld::Impl::PlaceMember(Group& g, ColliderRec& c) {
    UpdateFrame(c);
    c.rel = g.inverse * c.frame;
    g.compound.updateChildTransform(c.child, c.rel, false);
    const Transform& t = c.object->transform();
    c.localPosition = t.localPosition();
    c.localRotation = t.localRotation();
    c.localScale = t.localScale();
    g.shapeDirty = g.moved = true;
}

// One group brought in line with its anchor: its pose, and, when something changed on the anchor's
// children, the members that moved on it (or left it, or changed layer: those are rebuilt).
void PhysicsWorld::Impl::SyncGroup(Group& g) {
    const SceneObject* anchor = g.anchor.get();
    if (!anchor) return;  // going, with its members
    PoseGroup(g);
    const uint32_t changes = anchor->transform().childChanges();
    if (changes != g.childChanges) {
        g.childChanges = changes;
        for (ColliderRec* c : g.members) {
            const SceneObject& o = *c->object;
            if (o.parent() != anchor || o.layer() != c->layer) {
                MarkCollider(c);
                if (c->body) MarkBody(c->body);
                continue;
            }
            const Transform& t = o.transform();
            if (t.localPosition() == c->localPosition && t.localRotation() == c->localRotation &&
                t.localScale() == c->localScale)
                continue;
            PlaceMember(g, *c);
        }
    }
    if (g.shapeDirty) {
        g.shapeDirty = false;
        g.compound.recalculateLocalAabb();
    }
    if (g.moved) {
        g.moved = false;
        UpdateBox(g.actor);
    }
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
    for (Group* g : groups) SyncGroup(*g);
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

// The frame of a flyer's parent as it stands in this step, taken once per step.
const ParentFrame& PhysicsWorld::Impl::FrameOf(const SceneObject& parent) {
    ParentFrame& f = parentFrames[&parent];
    if (f.step == stepCount && f.object.get() == &parent) return f;
    f.step = stepCount;
    f.object = const_cast<SceneObject*>(&parent);
    const Transform& t = parent.transform();
    f.inverse = t.worldToLocalMatrix();
    const glm::mat4& m = f.inverse.m;
    f.toLocal.setValue(m[0][0], m[1][0], m[2][0], m[0][1], m[1][1], m[2][1], m[0][2], m[1][2], m[2][2]);
    f.unturn.setRotation(ToBt(Quaternion::Inverse(t.rotation())));
    return f;
}

// Flyers meet nothing, so their whole step is one pass over their objects' local poses: velocity
// (gravity, then drag) as Bullet integrates it, then the move and the turn of this step, each
// turned into the parent's space, written to the object.
void PhysicsWorld::Impl::Fly(btScalar dt) {
    // Frames of parents that have gone are dropped.
    for (auto it = parentFrames.begin(); it != parentFrames.end();)
        it = it->second.object ? std::next(it) : parentFrames.erase(it);
    // The walk is bound by fetching the scene objects; ask for them a few flyers ahead.
    constexpr size_t kAhead = 4;
    const SceneObject* lastParent = nullptr;
    const ParentFrame* frame = nullptr;
    for (size_t i = 0; i < flyers.size(); ++i) {
        if (i + kAhead < flyers.size()) {
            const char* next = reinterpret_cast<const char*>(flyers[i + kAhead].object);
            for (size_t line = 0; line < sizeof(SceneObject); line += 64) __builtin_prefetch(next + line);
        }
        Flyer& f = flyers[i];
        Transform& t = f.object->transform();
        const SceneObject* parent = f.object->parent();
        if (parent != lastParent) {
            frame = parent ? &FrameOf(*parent) : nullptr;
            lastParent = parent;
        }
        btVector3 position = ToBt(t.localPosition());
        if (f.hasMove) {
            f.hasMove = false;
            position = frame ? ToBt(frame->inverse.MultiplyPoint3x4(FromBt(f.moveTarget))) : f.moveTarget;
        } else {
            f.velocity = (f.velocity + f.gravityStep) * f.linearKeep;
            position += (frame ? frame->toLocal * f.velocity : f.velocity) * dt;
        }
        f.angular *= f.angularKeep;
        const btQuaternion turned =
            Integrate(ToBt(t.localRotation()), frame ? frame->unturn * f.angular : f.angular, dt);
        t.SetLocalPositionAndRotation(FromBt(position), FromBt(turned));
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
