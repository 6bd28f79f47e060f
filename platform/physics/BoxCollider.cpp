/*
 * Holds a box's centre and size for the physics world; both setters call GeometryChanged, even
 * when the value is unchanged.
 */
#include "platform/physics/BoxCollider.h"

namespace engine {

void BoxCollider::SetCenter(const Vector3& c) {
    center_ = c;
    GeometryChanged();
}

void BoxCollider::SetSize(const Vector3& s) {
    size_ = s;
    GeometryChanged();
}

Collider::Geometry BoxCollider::geometry() const {
    Geometry g;
    g.kind = Geometry::Kind::Box;
    g.center = center_;
    g.size = size_;
    return g;
}

}  // namespace engine
