#pragma once
// Triangle geometry of a mesh collider, held through a shared pointer so that every collider copied
// from one template points at the same data. The physics world cooks it once (hull points, triangle
// tree) and every collider built from it shares the cooked result, whatever its scale.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vector3.h"

namespace engine {

struct CollisionMesh {
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;  // three per triangle, into `vertices`
};

using CollisionMeshPtr = std::shared_ptr<const CollisionMesh>;

}  // namespace engine
