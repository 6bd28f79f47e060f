#pragma once
// Bullet's form of one CollisionMesh, made once and shared by every mesh collider built from it at
// any scale: the convex hull's points (for convex colliders) and, on first use, the triangle tree
// (for triangle-mesh colliders). Internal to the physics module; needs the Bullet headers.

#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

#include "platform/physics/CollisionMesh.h"

namespace engine::detail {

class CookedMesh {
public:
    explicit CookedMesh(const CollisionMeshPtr& mesh);

    // False for geometry that gives nothing to collide with (no vertices).
    bool valid() const { return hull_.size() > 0; }
    bool expired() const { return source_.expired(); }

    // Hull vertices, unscaled; the point-cloud shapes of the colliders read them in place.
    btVector3* hullPoints() { return &hull_[0]; }
    int hullCount() const { return hull_.size(); }
    // Box around every vertex, unscaled.
    const btVector3& min() const { return min_; }
    const btVector3& max() const { return max_; }

    // The triangle tree, built on first call; null when the mesh has no usable triangle.
    btBvhTriangleMeshShape* tree();

    // The hull's own box at a scale and margin as Bullet works it out, once: every part of a tower
    // shares a mesh and a scale, and a floor coming into the world makes a shape for each part.
    struct HullBox {
        btVector3 scale, min, max;
        btScalar margin;
    };
    const HullBox* FindBox(const btVector3& scale, btScalar margin) const;
    void KeepBox(const HullBox& box);

private:
    static constexpr size_t kBoxesKept = 8;
    std::vector<HullBox> boxes_;
    size_t nextBox_ = 0;

    std::weak_ptr<const CollisionMesh> source_;
    btAlignedObjectArray<btVector3> hull_;
    btVector3 min_{0, 0, 0}, max_{0, 0, 0};
    bool treeTried_ = false;
    std::vector<btScalar> vertices_;
    std::vector<int> triangles_;
    std::unique_ptr<btTriangleIndexVertexArray> array_;
    std::unique_ptr<btBvhTriangleMeshShape> tree_;
};

}  // namespace engine::detail
