/*
 * Turns a shared mesh and a convex flag into the Geometry the world builds from; the box and
 * sphere fields keep their defaults.
 */
#include "platform/physics/MeshCollider.h"

namespace engine {

void MeshCollider::SetSharedMesh(CollisionMeshPtr mesh) {
    mesh_ = std::move(mesh);
    GeometryChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (convex_ == convex) return;
    convex_ = convex;
    GeometryChanged();
}

Collider::Geometry MeshCollider::geometry() const {
    Geometry g;
    g.kind = convex_ ? Geometry::Kind::ConvexMesh : Geometry::Kind::TriangleMesh;
    g.mesh = mesh_;
    return g;
}

}  // namespace engine
