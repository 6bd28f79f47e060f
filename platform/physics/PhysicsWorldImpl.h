#pragma once
// The inside of PhysicsWorld: the Bullet world, the records, and the steps of a physics step
// (see PhysicsWorld.h for their order). Internal to the physics module. The structure pass lives in
// PhysicsWorldBuild.cpp, the step and the contacts in PhysicsWorldStep.cpp.

#include <unordered_map>

#include "platform/physics/Collision.h"
#include "platform/physics/CookedMesh.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsRecords.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

namespace detail {

class Dispatcher final : public btCollisionDispatcher {
public:
    Dispatcher(btCollisionConfiguration* config, const uint32_t* meets)
        : btCollisionDispatcher(config), meets_(meets) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return PairAllowed(meets_, a, b);
    }

private:
    const uint32_t* meets_;
};

class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const uint32_t* meets) : meets_(meets) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return PairAllowed(meets_, static_cast<const btCollisionObject*>(p0->m_clientObject),
                           static_cast<const btCollisionObject*>(p1->m_clientObject));
    }

private:
    const uint32_t* meets_;
};

}  // namespace detail

struct PhysicsWorld::Impl {
    using ActorT = detail::Actor;
    using ParentFrame = detail::ParentFrame;
    using BodyRec = detail::BodyRec;
    using ColliderRec = detail::ColliderRec;
    using Group = detail::Group;
    using Anchor = detail::Anchor;

    struct ContactData {
        btVector3 point;
        btVector3 normal;  // toward the collider with the lower serial
        btScalar separation;
    };
    // A pair of colliders touching in this step, the lower serial first.
    struct Touch {
        uint64_t key = 0;
        ColliderRec* a = nullptr;
        ColliderRec* b = nullptr;
        btScalar distance = 0;
        bool trigger = false;
        int count = 0;
        ContactData points[Collision::kMaxContacts];
    };
    struct Event {
        Ref<Collider> a, b;
        Ref<Rigidbody> bodyA, bodyB;
        bool trigger = false;
        int count = 0;
        ContactData points[Collision::kMaxContacts];
        btVector3 velocityA{0, 0, 0}, velocityB{0, 0, 0};
    };

    Impl();
    ~Impl();

    // structure (PhysicsWorldBuild.cpp)
    void MarkCollider(ColliderRec* c);
    void MarkBody(BodyRec* b);
    void Rebuild();
    BodyRec* FindBody(const ColliderRec& c) const;
    void RebuildShape(ColliderRec& c);
    bool UpdateFrame(ColliderRec& c);
    void ApplyScale(ColliderRec& c, const btVector3& scale);
    void RebuildBody(BodyRec& b);
    void PlaceSatellite(ColliderRec& c, BodyRec* b);
    void RemoveSatellite(ColliderRec& c);
    bool Carries(const BodyRec& b) const;
    bool Carries(const ColliderRec& c) const;
    void JoinGroup(ColliderRec& c, bool kinematic);
    void LeaveGroup(ColliderRec& c);
    void Detach(ColliderRec& c);
    void UpdateFollowed(ColliderRec& c);
    void RemoveBody(BodyRec& b);
    void UpdateBox(ActorT& a);
    void FitBox(ActorT& a, const btVector3& mn, const btVector3& mx);
    void AddActive(BodyRec& b);
    void RemoveActive(BodyRec& b);
    void EnterFlight(BodyRec& b);
    void LeaveFlight(BodyRec& b);
    void FreeZombies();
    detail::CookedMesh* Cook(const CollisionMeshPtr& mesh);
    btVector3 Gravity(const BodyRec& b) const;
    btVector3 GravityStep(const BodyRec& b) const;

    // stepping and contacts (PhysicsWorldStep.cpp)
    void SyncPoses();
    void SyncAnchor(Anchor& a);
    bool PoseAnchor(Anchor& a);
    void PlaceMember(Group& g, ColliderRec& c);
    void UpdateGroupBox(Group& g);
    const btTransform& InverseOf(Anchor& a);
    bool FollowCollider(ColliderRec& c);
    const ParentFrame& FrameOf(const SceneObject& parent);
    void Step(btScalar dt);
    // Bullet's pools of contact manifolds and pair algorithms, made and touched whole when the
    // world is made: its default of 4096 each is megabytes written at every scene start, where a
    // round meets a few dozen pairs at a time (the flying debris is moved outside Bullet). Past the
    // pools, Bullet takes memory from the heap.
    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }
    void BeginStep(btScalar dt);
    void SweepBody(BodyRec& b, const btVector3& v, const btVector3& w, btScalar dt, bool stop);
    void EndStep(btScalar dt);
    void Fly(btScalar dt);
    void AddTouch(ColliderRec* x, ColliderRec* y, btScalar distance, const btVector3& point,
                  const btVector3& normalTowardX);
    bool WasTouching(uint64_t key, bool trigger) const;
    void CollectManifolds();
    void FinishTouches();
    void Dispatch();
    void Deliver(const Event& e, bool sideB);

    uint32_t meets[LayerMask::kLayerCount];
    btDefaultCollisionConfiguration config{PoolSizes()};
    detail::Dispatcher dispatcher{&config, meets};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    detail::PairFilter filter{meets};
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btEmptyShape empty;

    std::unordered_map<const CollisionMesh*, std::unique_ptr<detail::CookedMesh>> cooked;
    std::vector<std::unique_ptr<BodyRec>> bodies;         // every body record, zombies included
    std::vector<BodyRec*> active;                         // registered bodies that are not flyers
    detail::Flyers flyers;                                // registered bodies that fly free
    std::vector<std::unique_ptr<ColliderRec>> colliders;  // every collider record, zombies included
    // Colliders carried by groups, by anchor, layer and kind; the anchors with groups in the world;
    // the colliders followed one by one (not in a group, not on their body's own object).
    std::unordered_map<Group::Key, std::unique_ptr<Group>, Group::KeyHash> groupsByKey;
    std::unordered_map<const SceneObject*, std::unique_ptr<Anchor>> anchorsByObject;
    std::vector<Anchor*> anchors;
    std::vector<Group*> emptyGroups;
    std::vector<Anchor*> emptyAnchors;
    int groupsInWorld = 0;
    std::vector<ColliderRec*> followed;
    int carriedBodies = 0;
    bool carrying = true;
    // Frames of the parents of flyers (see ParentFrame), and the physics step's count.
    std::unordered_map<const SceneObject*, ParentFrame> parentFrames;
    uint64_t frameVersions = 0;
    const SceneObject* lastFrameOf = nullptr;
    ParentFrame* lastFrame = nullptr;
    uint64_t stepCount = 0;
    std::vector<BodyRec*> dirtyBodies;
    // Transform::changeCount() when the poses were last brought in line: ray casts between two
    // steps skip the walk over every body when nothing has moved since.
    uint64_t syncedChanges = ~uint64_t{0};
    std::vector<ColliderRec*> dirtyColliders;
    std::vector<BodyRec*> deadBodies;  // unregistered, freed at the end of the next structure pass
    std::vector<ColliderRec*> deadColliders;
    bool structureDirty = false;
    uint32_t nextSerial = 1;

    std::vector<float> stepTimes;  // milliseconds per step, until taken (PhysicsWorld::TakeStepTimes)
    std::vector<Touch> touches, previous;
    std::vector<Event> events;
    std::vector<detail::SweepHit> hits;
    int sweeps = 0;
};

}  // namespace engine
