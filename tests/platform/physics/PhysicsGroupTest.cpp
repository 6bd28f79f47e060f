// Colliders that stand still on a parent ride in one Bullet object per parent. A round on a turning
// tower must meet the same parts at the same steps whether the parts are grouped or each an object
// of its own (the world's former way), and a group must follow whatever game code does to its
// members and their parent: moves, scales, layers, re-parenting, switching off.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "tests/platform/physics/PhysicsTestSupport.h"

using namespace engine;
using physics_test::Recorder;
using physics_test::SectorMesh;

namespace {

using Lines = std::vector<std::string>;

class Spin : public ComponentT<Spin> {
public:
    void Update() override { transform().SetLocalRotation(Quaternion::Euler(0, Time::time() * 40.0f, 0)); }
};

// The ball's drive: down at 6 units/s every physics step while `driven`.
class Drive : public ComponentT<Drive> {
public:
    bool driven = true;
    void FixedUpdate() override {
        if (driven) GetComponent<Rigidbody>()->SetVelocity(Vector3::down() * 6);
    }
};

// A round of the game in miniature. Floors of ten parts under a turning tower, every third floor
// walled on half its ring; the top 8 floors on, one more switched on per smash. A free part the ball
// enters smashes its floor (parts flung out, colliders off, layer KILLED, out of the floor); a wall
// the driven ball meets stops it and wobbles its floor (scaled for a step), and after a short grace
// the wall's floor is smashed too, as fire mode would. A smash leaves a mark (a child object) on the
// part under the ball and turns the parts of the floor two below by half a part on their floor. The finish is
// a static trigger ring under the tower.
struct MiniRound {
    static constexpr int kFloors = 24;

    explicit MiniRound(bool grouped) {
        engine.System<PhysicsWorld>().SetGroupByParent(grouped);
        tower = SceneObject::Create("tower");
        tower->AddComponent<Spin>();
        auto mesh = SectorMesh(0.3f, 1.0f, 36, 0.1f);
        for (int k = 0; k < kFloors; ++k) {
            SceneObject* floor = SceneObject::Create("f" + std::to_string(k), tower);
            floor->transform().SetLocalPosition({0, -0.28f * k, 0});
            floor->transform().SetLocalRotation(Quaternion::Euler(0, 20.0f * k, 0));
            for (int j = 0; j < 10; ++j) {
                SceneObject* part = SceneObject::Create(floor->name() + "p" + std::to_string(j), floor);
                part->transform().SetLocalRotation(Quaternion::Euler(0, 36.0f * j, 0));
                part->AddComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeAll);
                auto* c = part->AddComponent<MeshCollider>();
                c->SetSharedMesh(mesh);
                c->SetIsTrigger(!(k % 3 == 2 && j < 5));
                auto* rec = part->AddComponent<Recorder>(&log, true);
                rec->onTrigger = [this, part](Collider& other) {
                    if (other.sceneObject() == ball) Smash(part);
                };
                rec->onCollision = [this, part](const Collision& c) {
                    if (c.sceneObject == ball) Wall(part);
                };
            }
            floor->SetActive(k < 8);
        }
        SceneObject* finish = SceneObject::Create("finish", tower);
        finish->transform().SetLocalPosition({0, -0.28f * kFloors, 0});
        auto* ring = finish->AddComponent<BoxCollider>();
        ring->SetSize({2.2f, 0.1f, 2.2f});
        ring->SetIsTrigger(true);
        finish->AddComponent<Recorder>(&log, true);

        ball = SceneObject::Create("ball");
        ball->transform().SetPosition({0.65f, 0.3f, 0});
        auto* rb = ball->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
        ball->AddComponent<SphereCollider>()->SetRadius(0.1f);
        ball->AddComponent<Drive>();
    }

    void Smash(SceneObject* part) {
        SceneObject* floor = part->parent();
        if (!floor || floor == tower) return;
        ++smashed;
        SceneObject::Create("mark", part)->transform().SetLocalPosition({0.6f, 0, 0});
        while (floor->childCount() > 0) {
            SceneObject* p = floor->GetChild(0);
            auto* rb = p->GetComponent<Rigidbody>();
            rb->SetConstraints(RigidbodyConstraints::None);
            rb->SetVelocity({p->transform().position().x < 0 ? -8.0f : 8.0f, 8, 8});
            rb->SetAngularVelocity({300, -200, 100});
            p->GetComponent<Collider>()->SetEnabled(false);
            p->SetLayer(LayerMask::kKilled);
            p->SetParent(tower);
            Destroy(p, 3);
        }
        Destroy(floor, 1);
        const int index = floor->GetSiblingIndex();
        if (SceneObject* below = tower->GetChild(static_cast<size_t>(index) + 2);
            below && below->activeSelf())
            for (const auto& p : below->children()) p->transform().Rotate({0, 18, 0});
        for (size_t i = 0; i < tower->childCount(); ++i)
            if (SceneObject* f = tower->GetChild(i); !f->activeSelf()) {
                f->SetActive(true);
                break;
            }
    }
    void Wall(SceneObject* part) {
        ++walls;
        SceneObject* floor = part->parent();
        floor->transform().SetLocalScale({1.2f, 1, 1.2f});
        wobbled = floor;
        grace = 6;
        hit = part;
    }
    // One frame, with the wobble and the grace of the last wall met.
    void Frame() {
        engine.Frame();
        if (wobbled) {
            wobbled->transform().SetLocalScale({1, 1, 1});
            wobbled = nullptr;
        }
        if (hit && --grace == 0) {
            Smash(hit);
            hit = nullptr;
        }
    }

    Engine engine;
    Lines log;
    SceneObject* tower = nullptr;
    SceneObject* ball = nullptr;
    SceneObject* wobbled = nullptr;
    SceneObject* hit = nullptr;
    int grace = 0;
    int smashed = 0;
    int walls = 0;
};

TEST(PhysicsGroup, ARoundOnATurningTowerMeetsTheSamePartsAtTheSameStepsGroupedOrNot) {
    struct Result {
        Lines log;
        int smashed, walls, groups;
        float ballY;
    };
    auto play = [](bool grouped) {
        MiniRound r(grouped);
        for (int i = 0; i < 150; ++i) r.Frame();
        const int groups = r.engine.System<PhysicsWorld>().stats().groups;
        for (int i = 0; i < 150; ++i) r.Frame();
        return Result{r.log, r.smashed, r.walls, groups, r.ball->transform().position().y};
    };
    const Result grouped = play(true);
    const Result single = play(false);

    // The round as the world always played it: every floor smashed, walls met on some of the walled
    // floors (the turning tower brings the free half round on others), the finish reached once.
    EXPECT_EQ(single.smashed, MiniRound::kFloors);
    EXPECT_GT(single.walls, 1);
    EXPECT_LE(single.walls, MiniRound::kFloors / 3);
    EXPECT_EQ(std::count_if(
                  single.log.begin(), single.log.end(),
                  [](const std::string& l) { return l.find("finish trigger ball") != std::string::npos; }),
              1);
    EXPECT_EQ(single.groups, 0);
    EXPECT_GT(grouped.groups, 0);
    // Grouped, the same contacts in the same steps, and the ball where it was.
    EXPECT_EQ(grouped.log, single.log);
    EXPECT_EQ(grouped.smashed, single.smashed);
    EXPECT_EQ(grouped.walls, single.walls);
    EXPECT_NEAR(grouped.ballY, single.ballY, 1e-4f);
}

class PhysicsGroupTest : public ::testing::Test {
protected:
    // A parent with two frozen boxes side by side on it, 1 apart on x.
    void SetUp() override {
        parent = SceneObject::Create("parent");
        parent->transform().SetPosition({0, 0, 5});
        for (int i = 0; i < 2; ++i) {
            SceneObject* part = SceneObject::Create("part" + std::to_string(i), parent);
            part->transform().SetLocalPosition({static_cast<float>(i), 0, 0});
            part->AddComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeAll);
            boxes[i] = part->AddComponent<BoxCollider>();
            boxes[i]->SetSize({0.5f, 0.5f, 0.5f});
        }
    }
    // The collider a ray straight down through (x, z) meets first, and how far down, or none.
    Collider* Down(float x, float z, float* distance = nullptr) {
        RaycastHit hit;
        if (!Physics::Raycast({x, 5, z}, Vector3::down(), 10, hit, Physics::kAllLayers)) return nullptr;
        if (distance) *distance = hit.distance;
        return hit.collider;
    }
    int Groups() { return engine.System<PhysicsWorld>().stats().groups; }

    Engine engine;
    SceneObject* parent = nullptr;
    BoxCollider* boxes[2] = {};
};

TEST_F(PhysicsGroupTest, MembersFollowTheirParentAndWhatGameCodeDoesToThem) {
    EXPECT_EQ(Down(1, 5), boxes[1]);
    EXPECT_EQ(Groups(), 1);
    EXPECT_EQ(engine.System<PhysicsWorld>().stats().bodies, 2);

    // The parent turns a quarter: the second part now stands at z = 4.
    parent->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(Down(1, 5), nullptr);
    EXPECT_EQ(Down(0, 4), boxes[1]);

    // A member moved on its parent, and one scaled: met where they now stand, at their size.
    boxes[1]->transform().SetLocalPosition({2, 0, 0});
    EXPECT_EQ(Down(0, 4), nullptr);
    EXPECT_EQ(Down(0, 3), boxes[1]);
    float d = 0;
    boxes[0]->transform().SetLocalScale({1, 4, 1});
    ASSERT_EQ(Down(0, 5, &d), boxes[0]);
    EXPECT_NEAR(d, 4, 1e-4f);

    // The parent scaled unevenly: its members' places and sizes scale with it (its x, turned, runs
    // along the world's -z).
    parent->transform().SetLocalScale({2, 1, 1});
    EXPECT_EQ(Down(0, 3), nullptr);
    ASSERT_EQ(Down(0, 1, &d), boxes[1]);
    EXPECT_NEAR(d, 4.75f, 1e-4f);
    EXPECT_EQ(Down(0, 1.6f), nullptr);
    EXPECT_EQ(Down(0, 1.4f), boxes[1]);
    parent->transform().SetLocalScale({1, 1, 1});

    // Another layer: filtered by the ray's mask, and a group of its own.
    const int water = LayerMask::NameToLayer("Water");
    boxes[1]->sceneObject()->SetLayer(water);
    EXPECT_EQ(Down(0, 3), boxes[1]);
    EXPECT_EQ(Groups(), 2);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 5, 3}, Vector3::down(), 10, hit, ~(1u << water)));

    // Out from under the parent: it follows its new parent (here, none: it stands where it was).
    boxes[1]->sceneObject()->SetParent(nullptr);
    parent->transform().SetRotation(Quaternion::Euler(0, 0, 0));
    EXPECT_EQ(Down(0, 3), boxes[1]);
    EXPECT_EQ(Down(1, 5), nullptr);
    EXPECT_EQ(Groups(), 1);

    // Switched off and on again, and as a trigger: left out of solid ray casts, and back.
    boxes[0]->SetEnabled(false);
    EXPECT_EQ(Down(0, 5), nullptr);
    EXPECT_EQ(Groups(), 0);
    boxes[0]->SetEnabled(true);
    boxes[0]->SetIsTrigger(true);
    EXPECT_FALSE(Physics::Raycast({0, 5, 5}, Vector3::down(), 10, hit, Physics::kAllLayers, false));
    EXPECT_TRUE(Physics::Raycast({0, 5, 5}, Vector3::down(), 10, hit, Physics::kAllLayers, true));
    EXPECT_EQ(Groups(), 1);
}

// A kinematic body that makes moves is stepped on its own, so its moves are swept: a thin trigger
// it crosses in one step is still met.
TEST_F(PhysicsGroupTest, AMovedKinematicBodyLeavesItsGroupAndSweepsItsMove) {
    std::vector<std::string> log;
    SceneObject* mover = boxes[0]->sceneObject();
    auto* rb = mover->GetComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    mover->AddComponent<Recorder>(&log);
    SceneObject* zone = SceneObject::Create("zone");
    zone->transform().SetPosition({0, -1, 5});
    auto* thin = zone->AddComponent<BoxCollider>();
    thin->SetSize({2, 0.02f, 2});
    thin->SetIsTrigger(true);
    // A dynamic body holds the pair: kinematic and static never meet. Here the zone is carried by
    // a dynamic body of its own, without gravity.
    zone->AddComponent<Rigidbody>()->SetUseGravity(false);
    zone->AddComponent<Recorder>(&log);
    engine.RunFrames(3);
    rb->MovePosition({0, -2, 5});
    engine.RunFrames(3);
    EXPECT_EQ(log, (Lines{"part0 trigger zone", "zone trigger part0"}));
}

}  // namespace
