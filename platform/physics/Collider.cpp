/*
 * Connects a collider to the physics world: OnEnable registers it, OnDisable takes it out, and
 * changes in between are reported through link_.world. While that pointer is null, setters just
 * store their value.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    if (link_.world) link_.world->ColliderChanged(*this);
}

void Collider::GeometryChanged() {
    if (link_.world) link_.world->ColliderChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // The climb starts at the collider's own object, so a body there wins over one on a parent;
    // disabled bodies are passed over and the climb goes on.
    for (const SceneObject* o = sceneObject(); o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* body = dynamic_cast<Rigidbody*>(c.get()); body && body->isActiveAndEnabled())
                return body;
    return nullptr;
}

Bounds Collider::bounds() const {
    if (!link_.world) return Bounds();
    return link_.world->ColliderBounds(*this);
}

void Collider::OnEnable() {
    Engine::Current().System<PhysicsWorld>().Register(*this);
}

void Collider::OnDisable() {
    if (link_.world) link_.world->Unregister(*this);
}

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

SceneObject* RaycastHit::sceneObject() const {
    return collider ? collider->sceneObject() : nullptr;
}

}  // namespace engine
