/*
 * Keeps a sphere's centre and radius, reports each set through GeometryChanged, and hands out the
 * unscaled shape as a Geometry value.
 */
#include "platform/physics/SphereCollider.h"

namespace engine {

void SphereCollider::SetCenter(const Vector3& c) {
    center_ = c;
    GeometryChanged();
}

void SphereCollider::SetRadius(float r) {
    radius_ = r;
    GeometryChanged();
}

Collider::Geometry SphereCollider::geometry() const {
    Geometry g;
    g.kind = Geometry::Kind::Sphere;
    g.center = center_;
    g.radius = radius_;
    return g;
}

}  // namespace engine
