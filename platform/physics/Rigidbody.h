#pragma once
// A rigid body: makes its object (and the colliders on it and below it) move under physics.
//
// Dynamic bodies are simulated: gravity, velocity, contacts; after each physics step their pose is
// written to their object. When game code moves the object itself, the body is teleported there at
// the next step, keeping its velocity. Kinematic bodies, and bodies with every axis frozen by their
// constraints, follow their object's world pose instead (a frozen part rides on its turning tower);
// when the constraints are removed, or the body stops being kinematic, it flies on as a dynamic body
// from where it stands, with the velocity last given to it.
//
// Velocity, position and rotation sets act at once. MovePosition is a move through the next step:
// the body travels there, sweeping the way and making its contacts, instead of jumping.
//
// The body turns about its object's origin. Spin is capped at maxAngularVelocity (7 rad/s unless
// changed), so a part flung with a spin of hundreds of radians a second still turns visibly, and
// slowed by angularDrag (0.05 unless changed).

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/PhysicsLink.h"

namespace engine {

enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr bool HasAll(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (set & flags) == flags;
}

class Rigidbody : public ComponentT<Rigidbody> {
public:
    float mass() const { return mass_; }
    void SetMass(float mass);
    bool isKinematic() const { return kinematic_; }
    void SetIsKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints c);
    // Linear and angular drag per second (velocity shrinks by 1 / (1 + drag * dt) each step).
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radiansPerSecond);

    // Kinematic, or every position and rotation axis frozen: the body follows its object.
    bool followsTransform() const {
        return kinematic_ || HasAll(constraints_, RigidbodyConstraints::FreezeAll);
    }

    // World-space velocity in units per second; frozen position axes read and take zero.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    // World-space angular velocity in radians per second; frozen rotation axes read and take zero.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);

    // World pose of the body (its object's origin and rotation).
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& r);
    // Moves the body to `target` through the next physics step (see the class comment). The last
    // call before a step wins.
    void MovePosition(const Vector3& target);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void SettingsChanged();
    Vector3 MaskLinear(const Vector3& v) const;
    Vector3 MaskAngular(const Vector3& w) const;

    float mass_ = 1;
    bool kinematic_ = false;
    bool useGravity_ = true;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7;
    // The velocities while the world does not simulate the body (out of the world, kinematic or
    // frozen); a simulated body keeps them in the world.
    Vector3 velocity_;
    Vector3 angularVelocity_;
    detail::PhysicsLink<detail::BodyRec> link_;
};

}  // namespace engine
