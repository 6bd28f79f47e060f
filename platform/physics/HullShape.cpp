#include "platform/physics/HullShape.h"

namespace engine::detail {

// The box is made at Bullet's default margin and unit scale, as Bullet's own constructor makes it,
// before the margin is set: an unscaled hull keeps that box until it is scaled.
HullShape::HullShape(CookedMesh& mesh, btScalar margin)
    : btConvexPointCloudShape(mesh.hullPoints(), mesh.hullCount(), btVector3(1, 1, 1), false), mesh_(mesh) {
    FitBox();
    setMargin(margin);
}

void HullShape::setLocalScaling(const btVector3& scaling) {
    m_localScaling = scaling;
    FitBox();
}

void HullShape::FitBox() {
    if (const CookedMesh::HullBox* b = mesh_.FindBox(m_localScaling, getMargin())) {
        setCachedLocalAabb(b->min, b->max);
        return;
    }
    recalcLocalAabb();
    CookedMesh::HullBox b{m_localScaling, {}, {}, getMargin()};
    getCachedLocalAabb(b.min, b.max);
    mesh_.KeepBox(b);
}

}  // namespace engine::detail
