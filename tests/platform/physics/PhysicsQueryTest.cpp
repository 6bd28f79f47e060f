#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "tests/platform/physics/PhysicsTestSupport.h"

using namespace engine;
using physics_test::SectorMesh;

namespace {

class PhysicsRaycastTest : public ::testing::Test {
protected:
    BoxCollider* Box(const char* name, float z, int layer = 0, bool trigger = false) {
        SceneObject* o = SceneObject::Create(name);
        o->transform().SetPosition({0, 0, z});
        o->SetLayer(layer);
        auto* c = o->AddComponent<BoxCollider>();
        c->SetIsTrigger(trigger);
        return c;
    }
    static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (auto& h : hits) out.push_back(h.collider->sceneObject()->name());
        return out;
    }
    Engine engine;
};

TEST_F(PhysicsRaycastTest, FindsNearestHitAndHonoursMaskTriggersAndDistance) {
    const int water = LayerMask::NameToLayer("Water");
    BoxCollider* a = Box("a", 2);
    Box("b", 4, 0, true);
    Box("c", 6, water);
    Box("d", 8, LayerMask::kIgnoreRaycast);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
    EXPECT_EQ(hit.collider, a);
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 1.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 1.4f, hit));

    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20, hit, LayerMask::GetMask({"Water"})));
    EXPECT_EQ(hit.collider->sceneObject()->name(), "c");

    a->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
    EXPECT_EQ(hit.collider->sceneObject()->name(), "b");
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20, hit, Physics::kDefaultRaycastLayers, false));
    EXPECT_EQ(hit.collider->sceneObject()->name(), "c");
    a->SetEnabled(true);

    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1})), (std::vector<std::string>{"a", "b", "c"}));
    auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 20, Physics::kAllLayers, false);
    EXPECT_EQ(Names(all), (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_NEAR(all[2].distance, 7.5f, 1e-4f);

    // From inside a box the ray leaves it unseen.
    ASSERT_TRUE(Physics::Raycast({0, 0, 2}, {0, 0, 1}, 20, hit));
    EXPECT_EQ(hit.collider->sceneObject()->name(), "b");
}

// Hits on a body's child colliders name the child; a moved object is found where it stands now.
TEST_F(PhysicsRaycastTest, NamesChildCollidersOfBodiesAndSeesMovesAtOnce) {
    SceneObject* body = SceneObject::Create("body");
    body->transform().SetPosition({0, 0, 5});
    body->AddComponent<Rigidbody>()->SetUseGravity(false);
    auto* own = body->AddComponent<SphereCollider>();
    own->SetCenter({0, 2, 0});
    SceneObject* child = SceneObject::Create("child", body);
    child->transform().SetLocalPosition({0, -2, 0});
    auto* childBox = child->AddComponent<BoxCollider>();

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, -2, 0}, {0, 0, 1}, 20, hit));
    EXPECT_EQ(hit.collider, childBox);
    EXPECT_EQ(hit.rigidbody(), body->GetComponent<Rigidbody>());
    ASSERT_TRUE(Physics::Raycast({0, 2, 0}, {0, 0, 1}, 20, hit));
    EXPECT_EQ(hit.collider, own);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

    body->transform().SetPosition({0, 0, 8});
    ASSERT_TRUE(Physics::Raycast({0, -2, 0}, {0, 0, 1}, 20, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    own->SetRadius(1);
    ASSERT_TRUE(Physics::Raycast({0, 2, 0}, {0, 0, 1}, 20, hit));
    EXPECT_NEAR(hit.distance, 7, 1e-3f);
}

class PhysicsShapeTest : public ::testing::Test {
protected:
    Engine engine;
};

// Copies of a template share one cooked geometry at every scale; each copy's shape has its own
// scale (the hull reaches twice as far on the copy scaled by 2).
TEST_F(PhysicsShapeTest, CopiesShareCookedGeometryAtAnyScale) {
    SceneObject* part = SceneObject::CreateTemplate("part");
    part->AddComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeAll);
    part->AddComponent<MeshCollider>()->SetSharedMesh(SectorMesh(0.3f, 1.0f, 36, 0.1f));
    std::vector<SceneObject*> copies;
    for (int i = 0; i < 5; ++i) {
        SceneObject* c = Instantiate(*part);
        c->transform().SetPosition({0, -2.0f * i, 0});
        c->transform().SetLocalScale(Vector3::one() * (1 + i));
        copies.push_back(c);
    }
    engine.Frame(Clock::kFixedDelta);
    auto& world = engine.System<PhysicsWorld>();
    EXPECT_EQ(world.stats().colliders, 5);
    EXPECT_EQ(world.stats().cookedMeshes, 1);

    RaycastHit hit;
    // Copy 1 (scale 2, top at y = -2) spans radii 0.6 to 2; copy 0 (scale 1) ends at 1.
    ASSERT_TRUE(Physics::Raycast({1.9f, 0.5f, 0}, Vector3::down(), 10, hit));
    EXPECT_EQ(hit.collider->sceneObject(), copies[1]);
    EXPECT_NEAR(hit.point.y, -2, 1e-2f);
    ASSERT_TRUE(Physics::Raycast({0.65f, 0.5f, 0}, Vector3::down(), 10, hit));
    EXPECT_EQ(hit.collider->sceneObject(), copies[0]);

    Bounds b = copies[1]->GetComponent<Collider>()->bounds();
    EXPECT_NEAR(b.max().x, 2, 1e-4f);
    EXPECT_NEAR(b.min().y, -2.2f, 1e-4f);
    for (SceneObject* c : copies) DestroyImmediate(c);
    EXPECT_EQ(world.stats().colliders, 0);
}

// Triangle meshes collide at their surface, wherever the ray meets it; convex hulls fill their
// hull. An empty mesh collides with nothing.
TEST_F(PhysicsShapeTest, TriangleMeshesAreExactAndHollow) {
    auto mesh = SectorMesh(0.3f, 1.0f, 90, 0.1f, 12);
    SceneObject* exact = SceneObject::Create("exact");
    auto* tri = exact->AddComponent<MeshCollider>();
    tri->SetSharedMesh(mesh);
    tri->SetConvex(false);
    SceneObject* empty = SceneObject::Create("empty");
    empty->AddComponent<MeshCollider>()->SetSharedMesh(std::make_shared<CollisionMesh>());

    RaycastHit hit;
    // Inside the ring's hole the hull would be hit (it spans the chord), the triangles are not.
    EXPECT_FALSE(Physics::Raycast({0.25f, 1, 0}, Vector3::down(), 5, hit));
    ASSERT_TRUE(Physics::Raycast({0.5f, 1, 0.5f}, Vector3::down(), 5, hit));
    EXPECT_EQ(hit.collider, tri);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    // From inside, the bottom face is met: the mesh is hollow.
    ASSERT_TRUE(Physics::Raycast({0.5f, -0.05f, 0.5f}, Vector3::down(), 5, hit));
    EXPECT_NEAR(hit.point.y, -0.1f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);  // facing the ray

    tri->SetConvex(true);
    ASSERT_TRUE(Physics::Raycast({0.25f, 1, 0}, Vector3::down(), 5, hit));
    EXPECT_EQ(hit.collider, tri);
}

}  // namespace
