/*
 * Keeps an object's local pose as the source and works out its world pose when asked. Setters here
 * store local values and end in LocalChanged, which marks this transform and those below it dirty;
 * world getters call UpdateWorld, which brings the ancestors up to date first. World setters turn
 * their argument into a local value through the parent and then take the same path.
 */
#include "platform/core/Transform.h"

#include "platform/core/SceneObject.h"

namespace engine {

namespace {
const Transform* ParentOf(const SceneObject* o) {
    return o->parent() ? &o->parent()->transform() : nullptr;
}
}  // namespace

void Transform::MarkDirty() {
    hasChanged = true;
    ++changes_;
    // A dirty transform's descendants are all dirty already: world poses are only ever
    // refreshed from the top down.
    if (dirty_) return;
    dirty_ = true;
    inverseDirty_ = true;
    for (auto& c : owner_->children()) c->transform().MarkDirty();
}

// The parent's count rises even when MarkDirty stops early at an already dirty transform, so a
// second move before any read is still counted.
void Transform::LocalChanged() {
    MarkDirty();
    if (SceneObject* p = owner_->parent()) ++p->transform().childChanges_;
}

// Asking the parent for its matrix, rotation and scale refreshes it in turn, up to the first clean
// ancestor, so a clean transform has no dirty one above it. The early return in MarkDirty rests on
// this.
void Transform::UpdateWorld() const {
    if (!dirty_) return;
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (const Transform* p = ParentOf(owner_)) {
        localToWorld_ = p->localToWorldMatrix() * local;
        worldRotation_ = (p->rotation() * localRotation_).normalized();
        lossyScale_ = Vector3::Scale(p->lossyScale(), localScale_);
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
        lossyScale_ = localScale_;
    }
    dirty_ = false;
    inverseDirty_ = true;
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    LocalChanged();
}

void Transform::SetLocalRotation(const Quaternion& r) {
    localRotation_ = r.normalized();
    LocalChanged();
}

void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    LocalChanged();
}

void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& r) {
    localPosition_ = p;
    localRotation_ = r.normalized();
    LocalChanged();
}

Vector3 Transform::position() const {
    UpdateWorld();
    return {localToWorld_.m[3][0], localToWorld_.m[3][1], localToWorld_.m[3][2]};
}

Quaternion Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}

Vector3 Transform::lossyScale() const {
    UpdateWorld();
    return lossyScale_;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return localToWorld_;
}

const Matrix4x4& Transform::worldToLocalMatrix() const {
    UpdateWorld();
    if (inverseDirty_) {
        worldToLocal_ = localToWorld_.inverse();
        inverseDirty_ = false;
    }
    return worldToLocal_;
}

void Transform::SetPosition(const Vector3& world) {
    if (const Transform* p = ParentOf(owner_))
        SetLocalPosition(p->InverseTransformPoint(world));
    else
        SetLocalPosition(world);
}

void Transform::SetRotation(const Quaternion& world) {
    // World is parent times local, so local is the parent's inverse times world.
    if (const Transform* p = ParentOf(owner_))
        SetLocalRotation(Quaternion::Inverse(p->rotation()) * world);
    else
        SetLocalRotation(world);
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    Vector3 pos = position();
    // With the point at (1,0,0), the object at (3,0,0) and a half turn about y, the offset (2,0,0)
    // becomes (-2,0,0) and the object lands at (-1,0,0).
    SetPosition(point + q * (pos - point));
    SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& eulerDeg) {
    SetLocalRotation(localRotation_ * Quaternion::Euler(eulerDeg));
}

void Transform::CopyLocalFrom(const Transform& o) {
    localPosition_ = o.localPosition_;
    localRotation_ = o.localRotation_;
    localScale_ = o.localScale_;
    LocalChanged();
}

}  // namespace engine
