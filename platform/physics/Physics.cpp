/*
 * Forwards each static call to the PhysicsWorld of the current engine. The world is looked up anew
 * on every call and no state is kept here, so an engine must be current whenever one of these is
 * used. Both Raycast overloads end in the same world query.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

namespace {
PhysicsWorld& World() {
    return Engine::Current().System<PhysicsWorld>();
}
}  // namespace

Vector3 Physics::gravity() {
    return World().gravity();
}

void Physics::SetGravity(const Vector3& g) {
    World().SetGravity(g);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    World().IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    return World().GetIgnoreLayerCollision(a, b);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                      uint32_t layerMask, bool includeTriggers) {
    return World().Raycast(origin, direction, maxDistance, &hit, layerMask, includeTriggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                      bool includeTriggers) {
    // The null pointer stands for the hit record: this caller learns only whether something was
    // met.
    return World().Raycast(origin, direction, maxDistance, nullptr, layerMask, includeTriggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, uint32_t layerMask, bool includeTriggers) {
    std::vector<RaycastHit> out;
    // The world fills the list in its own order; nothing is sorted here.
    World().RaycastAll(origin, direction, maxDistance, layerMask, includeTriggers, out);
    return out;
}

}  // namespace engine
