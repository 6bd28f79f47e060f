#pragma once
// A box collider: centre and full edge lengths in the object's local space, scaled by the object's
// world scale and turned with it.

#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider : public ComponentT<BoxCollider, Collider> {
public:
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c);
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& s);

    Geometry geometry() const override;

private:
    Vector3 center_;
    Vector3 size_{1, 1, 1};
};

}  // namespace engine
