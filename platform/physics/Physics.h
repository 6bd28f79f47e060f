#pragma once
// The physics facade on the running engine's world: gravity, the layer collision matrix and ray
// casts. Ray casts see the scene as it stands at the call (moved objects included).

#include <limits>
#include <vector>

#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

class Physics {
public:
    // Every layer but "Ignore Raycast".
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << LayerMask::kIgnoreRaycast);
    static constexpr uint32_t kAllLayers = ~0u;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static Vector3 gravity();
    static void SetGravity(const Vector3& g);

    // Whether colliders on layers a and b meet (contacts of both kinds). All pairs meet at first,
    // except that "KILLED" meets nothing.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);

    // The nearest collider the ray meets within maxDistance, on a layer in layerMask; trigger
    // colliders count only with includeTriggers. A ray that starts inside a collider does not hit it.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                        uint32_t layerMask = kDefaultRaycastLayers, bool includeTriggers = true);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                        uint32_t layerMask = kDefaultRaycastLayers, bool includeTriggers = true);
    // Every collider the ray meets, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = kInfinity,
                                              uint32_t layerMask = kDefaultRaycastLayers,
                                              bool includeTriggers = true);
};

}  // namespace engine
