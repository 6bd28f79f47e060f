#pragma once
// Position, rotation and scale of a scene object relative to its parent, with the world pose and
// matrices derived on demand and cached until something above or at the object moves.

#include <cstdint>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& sceneObject() const { return *owner_; }

    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& r);
    void SetLocalScale(const Vector3& s);
    void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& r);
    // A simulation's write of the local pose (the physics world moving a flying body): the rotation
    // is unit already, and the write is left out of the parent's childChanges, since nothing that
    // stands on the parent moves with a simulated sibling.
    void SetSimulatedLocalPose(const Vector3& p, const Quaternion& unitRotation) {
        localPosition_ = p;
        localRotation_ = unitRotation;
        if (dirty_) {
            // Nothing below was clean, so nothing below needs telling.
            hasChanged = true;
            ++changes_;
        } else {
            MarkDirty();
        }
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& deg) { SetLocalRotation(Quaternion::Euler(deg)); }

    Vector3 position() const;
    Quaternion rotation() const;
    // World scale as the product of the local scales up the chain (exact without rotated skew).
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& world);
    void SetRotation(const Quaternion& world);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& deg) { SetRotation(Quaternion::Euler(deg)); }

    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 forward() const { return rotation() * Vector3::forward(); }

    const Matrix4x4& localToWorldMatrix() const;
    const Matrix4x4& worldToLocalMatrix() const;

    Vector3 TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(const Vector3& p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }

    // Turns the object about a world axis through a world point.
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    // Turns the object by Euler angles in degrees, in its own space.
    void Rotate(const Vector3& eulerDeg);

    // Set whenever this transform or one above it changes; whoever reads it clears it.
    bool hasChanged = true;

    // Counts changes to any transform (and to any object's layer), so that a system holding copies
    // of poses can tell in O(1) that nothing moved since it last looked.
    static uint64_t changeCount() { return changes_; }
    static void CountChange() { ++changes_; }

    // Counts changes to the local poses, layers and parents of this object's children (all but
    // simulated writes), so that a system keeping poses relative to this object can tell in O(1)
    // that nothing moved on it.
    uint32_t childChanges() const { return childChanges_; }

    // Copies local pose from another transform (used when copying templates).
    void CopyLocalFrom(const Transform& o);

private:
    friend class SceneObject;
    void MarkDirty();
    // A local value changed: dirty below, and counted by the parent.
    void LocalChanged();
    void UpdateWorld() const;

    inline static uint64_t changes_ = 0;

    SceneObject* owner_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_{1, 1, 1};
    uint32_t childChanges_ = 0;

    mutable bool dirty_ = true;
    mutable bool inverseDirty_ = true;
    mutable Matrix4x4 localToWorld_;
    mutable Matrix4x4 worldToLocal_;
    mutable Quaternion worldRotation_;
    mutable Vector3 lossyScale_{1, 1, 1};
};

}  // namespace engine
