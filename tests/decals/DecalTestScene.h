#pragma once
// Shared set-up of the decal tests: an engine, surfaces to paint, decals, and the tower part of
// the Play scene (origin on the tower axis, local z pointing down, scale 50, modelled in
// hundredths).

#include <memory>
#include <string>

#include "decals/ManageDecal.h"
#include "platform/core/Engine.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Primitives.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace decaltest {

using namespace engine;
using spindle::ManageDecal;

// A unit cube shrunk to hundredths, as the part meshes are modelled.
inline std::shared_ptr<Mesh> HundredthCube() {
    auto cube = Primitives::Cube();
    std::vector<Vector3> v = cube->vertices();
    for (Vector3& p : v) p = p * 0.01f;
    auto mesh = Mesh::Create("PartCube");
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(cube->normals());
    mesh->SetTriangles(cube->triangles());
    return mesh;
}

struct DecalScene {
    Engine engine;
    std::shared_ptr<Material> surfaceMaterial = Material::Create(Shading::Lit, "Surface");
    std::shared_ptr<Texture> texture = Texture::Create(8, 8, "Sheet");
    std::shared_ptr<Material> decalMaterial = [this] {
        auto m = Material::Create(Shading::Transparent, "DecalMat");
        m->SetMainTexture(texture);
        return m;
    }();
    // The sheet's lower-left quarter.
    std::shared_ptr<Sprite> sprite = Sprite::Create(texture, Rect(0, 0, 4, 4), {0.5f, 0.5f});

    SceneObject* Surface(const std::string& name, const Vector3& at, std::shared_ptr<Mesh> mesh = nullptr,
                         SceneObject* parent = nullptr) {
        SceneObject* o =
            Primitives::CreateObject(name, mesh ? mesh : Primitives::Quad(), surfaceMaterial, parent);
        o->transform().SetPosition(at);
        return o;
    }

    ManageDecal* Decal(const Vector3& at, const Vector3& scale = {1, 1, 1}, bool withArt = true,
                       SceneObject* parent = nullptr) {
        SceneObject* o = SceneObject::Create("Decal", parent);
        o->transform().SetPosition(at);
        o->transform().SetLocalScale(scale);
        auto* d = o->AddComponent<ManageDecal>();
        if (withArt) {
            d->mat = decalMaterial;
            d->decSpr = sprite;
        }
        return d;
    }

    // A tower part: local z down, local y out along +z of the world, scale 50; 0.5 units wide and
    // 0.1 thick, its top at world y = 0.05.
    SceneObject* Part(const std::string& name = "Part") {
        auto mesh = HundredthCube();
        std::vector<Vector3> v = mesh->vertices();
        for (Vector3& p : v) p.z *= 0.2f;
        mesh->SetVertices(std::move(v));
        mesh->SetTriangles(HundredthCube()->triangles());
        SceneObject* o = Primitives::CreateObject(name, mesh, surfaceMaterial);
        o->transform().SetLocalRotation(Quaternion::Euler(90, 0, 0));
        o->transform().SetLocalScale({50, 50, 50});
        return o;
    }
};

}  // namespace decaltest
