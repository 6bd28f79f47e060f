#pragma once
// The two small steps every scene builder takes to put a model in the scene: a lit material of one
// colour, and a mesh with its materials on an object.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace spindle {

inline std::shared_ptr<engine::Material> LitMaterial(const std::string& name, const engine::Color& c) {
    auto m = engine::Material::Create(engine::Shading::Lit, name);
    m->SetColor(c);
    return m;
}

inline engine::SceneObject* MeshObject(engine::SceneObject* o, std::shared_ptr<engine::Mesh> mesh,
                                       std::vector<std::shared_ptr<engine::Material>> materials) {
    o->AddComponent<engine::MeshFilter>(std::move(mesh));
    o->AddComponent<engine::MeshRenderer>()->SetSharedMaterials(std::move(materials));
    return o;
}

}  // namespace spindle
