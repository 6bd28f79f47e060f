#pragma once
// Simple meshes for scenes and tests, in the engine's usual sizes: a unit cube, a sphere of
// diameter 1, a cylinder of diameter 1 and height 2, a 1 x 1 quad facing -z (toward a camera
// that looks along +z). Each call makes a new mesh; share one between renderers so they batch.

#include <memory>
#include <string>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace engine {

class SceneObject;

enum class PrimitiveType { Cube, Sphere, Cylinder, Quad };

namespace Primitives {
std::shared_ptr<Mesh> Cube();
std::shared_ptr<Mesh> Sphere(int longitudeSegments = 24, int latitudeSegments = 16);
std::shared_ptr<Mesh> Cylinder(int segments = 24);
std::shared_ptr<Mesh> Quad();
std::shared_ptr<Mesh> Create(PrimitiveType type);

// A live object (under `parent`) with a mesh holder of `mesh` and a mesh renderer of `material`.
SceneObject* CreateObject(std::string name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                          SceneObject* parent = nullptr);
}  // namespace Primitives

}  // namespace engine
