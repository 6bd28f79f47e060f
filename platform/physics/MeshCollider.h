#pragma once
// A collider made from triangle geometry in the object's local space. Convex (the default): the
// convex hull of the vertices, a solid volume fit for moving bodies and triggers. Not convex: the
// exact triangles, for bodies that never become dynamic; a triangle mesh is hollow, so it reports a
// contact where another shape crosses its surface, not while that shape sits wholly inside it.
//
// The geometry is shared: copies of a template point at the same CollisionMesh, and the world
// cooks it once for all of them.

#include "platform/physics/Collider.h"

namespace engine {

class MeshCollider : public ComponentT<MeshCollider, Collider> {
public:
    const CollisionMeshPtr& sharedMesh() const { return mesh_; }
    void SetSharedMesh(CollisionMeshPtr mesh);
    bool convex() const { return convex_; }
    void SetConvex(bool convex);

    Geometry geometry() const override;

private:
    CollisionMeshPtr mesh_;
    bool convex_ = true;
};

}  // namespace engine
