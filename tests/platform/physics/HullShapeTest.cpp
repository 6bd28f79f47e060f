#include <gtest/gtest.h>

#include "platform/physics/HullShape.h"
#include "tests/platform/physics/PhysicsTestSupport.h"

using namespace engine;
using namespace engine::detail;

namespace {

void ExpectSameBox(const btCollisionShape& a, const btCollisionShape& b) {
    const btTransform at(btQuaternion(btVector3(0.3f, 1, 0.2f).normalized(), 0.7f), btVector3(1, -2, 3));
    btVector3 amin, amax, bmin, bmax;
    a.getAabb(at, amin, amax);
    b.getAabb(at, bmin, bmax);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(amin[i], bmin[i]) << "axis " << i;
        EXPECT_EQ(amax[i], bmax[i]) << "axis " << i;
    }
}

// A hull's box taken from its mesh's boxes is, to the bit, the one Bullet works out itself: new,
// at its margin, scaled, scaled back, and for every later shape of the same mesh.
TEST(HullShapeTest, BoxesFromTheMeshAreThoseBulletWorksOut) {
    CookedMesh mesh(physics_test::SectorMesh(0.6f, 1.4f, 40, 0.1f));
    ASSERT_TRUE(mesh.valid());
    const btScalar margin = 0.002f;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "boxes worked out" : "boxes from the mesh");
        btConvexPointCloudShape plain(mesh.hullPoints(), mesh.hullCount(), btVector3(1, 1, 1));
        plain.setMargin(margin);
        HullShape hull(mesh, margin);
        ExpectSameBox(hull, plain);
        for (const btVector3& scale : {btVector3(50, 50, 50), btVector3(2, -1, 0.5f), btVector3(1, 1, 1)}) {
            plain.setLocalScaling(scale);
            hull.setLocalScaling(scale);
            ExpectSameBox(hull, plain);
        }
    }
}

}  // namespace
