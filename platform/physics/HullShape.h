#pragma once
// A convex hull collider's shape: Bullet's point cloud over a cooked hull, whose own box for a scale
// is taken from the cooked mesh when it was already worked out for that scale and margin. Internal
// to the physics module; needs the Bullet headers.

#include <BulletCollision/CollisionShapes/btConvexPointCloudShape.h>

#include "platform/physics/CookedMesh.h"

namespace engine::detail {

class HullShape final : public btConvexPointCloudShape {
public:
    HullShape(CookedMesh& mesh, btScalar margin);
    void setLocalScaling(const btVector3& scaling) override;

private:
    void FitBox();
    CookedMesh& mesh_;
};

}  // namespace engine::detail
