#pragma once
// A sphere collider: centre in the object's local space, radius scaled by the largest axis of the
// object's world scale.

#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider : public ComponentT<SphereCollider, Collider> {
public:
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c);
    float radius() const { return radius_; }
    void SetRadius(float r);

    Geometry geometry() const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

}  // namespace engine
