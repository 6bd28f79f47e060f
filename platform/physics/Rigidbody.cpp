/*
 * Passes a body's settings, velocity and pose on to the physics world while link_.world is set;
 * otherwise velocities live in its own fields and the pose is read from and written to the
 * object's transform. The settings setters clamp or compare the value, store it, then call
 * SettingsChanged so that the world hears of it. Velocity sets pass through MaskLinear or
 * MaskAngular first. OnEnable registers the body with the current engine's PhysicsWorld, and
 * OnDisable unregisters it from the world it is linked to.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Compares with the flag rather than with zero, so a combined flag such as FreezePosition would
// need all its bits set.
bool Has(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (set & flag) == flag;
}
}  // namespace

void Rigidbody::SettingsChanged() {
    if (link_.world) link_.world->BodyChanged(*this);
}

void Rigidbody::SetMass(float mass) {
    // Mass stays above zero: 0 or a negative value becomes 1e-7.
    mass_ = std::max(mass, 1e-7f);
    SettingsChanged();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    SettingsChanged();
}

void Rigidbody::SetUseGravity(bool use) {
    if (useGravity_ == use) return;
    useGravity_ = use;
    SettingsChanged();
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    if (constraints_ == c) return;
    constraints_ = c;
    SettingsChanged();
}

void Rigidbody::SetDrag(float d) {
    drag_ = std::max(d, 0.0f);
    SettingsChanged();
}

void Rigidbody::SetAngularDrag(float d) {
    angularDrag_ = std::max(d, 0.0f);
    SettingsChanged();
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    maxAngularVelocity_ = std::max(radiansPerSecond, 0.0f);
    SettingsChanged();
}

Vector3 Rigidbody::MaskLinear(const Vector3& v) const {
    return {Has(constraints_, RigidbodyConstraints::FreezePositionX) ? 0 : v.x,
            Has(constraints_, RigidbodyConstraints::FreezePositionY) ? 0 : v.y,
            Has(constraints_, RigidbodyConstraints::FreezePositionZ) ? 0 : v.z};
}

Vector3 Rigidbody::MaskAngular(const Vector3& w) const {
    Vector3 out{Has(constraints_, RigidbodyConstraints::FreezeRotationX) ? 0 : w.x,
                Has(constraints_, RigidbodyConstraints::FreezeRotationY) ? 0 : w.y,
                Has(constraints_, RigidbodyConstraints::FreezeRotationZ) ? 0 : w.z};
    // Frozen axes are zeroed before measuring, so they use up none of the cap. Scaling the whole
    // vector keeps the spin axis: (30, 40, 0) has length 50 and, with a cap of 7, becomes (4.2,
    // 5.6, 0).
    float m = out.magnitude();
    if (m > maxAngularVelocity_ && m > 0) out = out * (maxAngularVelocity_ / m);
    return out;
}

Vector3 Rigidbody::velocity() const {
    return link_.world ? link_.world->BodyVelocity(*this) : velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    // The masked value is both stored and handed to the world, so frozen axes are zero on either
    // side.
    velocity_ = MaskLinear(v);
    if (link_.world) link_.world->SetBodyVelocity(*this, velocity_);
}

Vector3 Rigidbody::angularVelocity() const {
    return link_.world ? link_.world->BodyAngularVelocity(*this) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    angularVelocity_ = MaskAngular(w);
    if (link_.world) link_.world->SetBodyAngularVelocity(*this, angularVelocity_);
}

Vector3 Rigidbody::position() const {
    return link_.world ? link_.world->BodyPosition(*this) : transform().position();
}

void Rigidbody::SetPosition(const Vector3& p) {
    if (link_.world)
        link_.world->SetBodyPose(*this, &p, nullptr);
    else
        transform().SetPosition(p);
}

Quaternion Rigidbody::rotation() const {
    return link_.world ? link_.world->BodyRotation(*this) : transform().rotation();
}

void Rigidbody::SetRotation(const Quaternion& r) {
    if (link_.world)
        link_.world->SetBodyPose(*this, nullptr, &r);
    else
        transform().SetRotation(r);
}

void Rigidbody::MovePosition(const Vector3& target) {
    if (link_.world)
        link_.world->MoveBody(*this, target);
    else
        transform().SetPosition(target);
}

void Rigidbody::OnEnable() {
    Engine::Current().System<PhysicsWorld>().Register(*this);
}

void Rigidbody::OnDisable() {
    if (link_.world) link_.world->Unregister(*this);
}

}  // namespace engine
