#include "platform/physics/CookedMesh.h"

#include <LinearMath/btConvexHullComputer.h>

namespace engine::detail {

CookedMesh::CookedMesh(const CollisionMeshPtr& mesh) : source_(mesh) {
    const auto& v = mesh->vertices;
    if (v.empty()) return;
    min_ = max_ = btVector3(v[0].x, v[0].y, v[0].z);
    for (const Vector3& p : v) {
        btVector3 b(p.x, p.y, p.z);
        min_.setMin(b);
        max_.setMax(b);
    }
    // Only the hull's corners matter to a convex shape; a mesh of a thousand vertices usually has a
    // hull of a few dozen, and every support query scans them all.
    btConvexHullComputer hull;
    hull.compute(&v[0].x, static_cast<int>(sizeof(Vector3)), static_cast<int>(v.size()), 0, 0);
    if (hull.vertices.size() > 0) {
        hull_ = hull.vertices;
    } else {
        for (const Vector3& p : v) hull_.push_back(btVector3(p.x, p.y, p.z));
    }
}

const CookedMesh::HullBox* CookedMesh::FindBox(const btVector3& scale, btScalar margin) const {
    for (const HullBox& b : boxes_)
        if (b.scale == scale && b.margin == margin) return &b;
    return nullptr;
}

void CookedMesh::KeepBox(const HullBox& box) {
    if (boxes_.size() < kBoxesKept) {
        boxes_.push_back(box);
        return;
    }
    boxes_[nextBox_] = box;
    nextBox_ = (nextBox_ + 1) % kBoxesKept;
}

btBvhTriangleMeshShape* CookedMesh::tree() {
    if (treeTried_) return tree_.get();
    treeTried_ = true;
    CollisionMeshPtr mesh = source_.lock();
    if (!mesh) return nullptr;
    const auto& v = mesh->vertices;
    const auto& idx = mesh->indices;
    vertices_.reserve(v.size() * 3);
    for (const Vector3& p : v) {
        vertices_.push_back(p.x);
        vertices_.push_back(p.y);
        vertices_.push_back(p.z);
    }
    // Triangles that name a vertex the mesh does not have, or repeat one, are dropped rather than
    // read out of bounds or fed to the tree as slivers.
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        uint32_t a = idx[i], b = idx[i + 1], c = idx[i + 2];
        if (a >= v.size() || b >= v.size() || c >= v.size() || a == b || b == c || a == c) continue;
        triangles_.push_back(static_cast<int>(a));
        triangles_.push_back(static_cast<int>(b));
        triangles_.push_back(static_cast<int>(c));
    }
    if (triangles_.empty()) return nullptr;
    array_ = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(triangles_.size() / 3), triangles_.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(v.size()), vertices_.data(), static_cast<int>(3 * sizeof(btScalar)));
    tree_ = std::make_unique<btBvhTriangleMeshShape>(array_.get(), true);
    return tree_.get();
}

}  // namespace engine::detail
