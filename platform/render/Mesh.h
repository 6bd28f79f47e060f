#pragma once
// Triangle geometry: positions, normals, texture coordinates, optional vertex colours, and one
// triangle list per sub-mesh (each sub-mesh is drawn with the renderer's material of the same
// index). Meshes are shared by pointer between mesh holders, so copies of one template draw from
// one buffer; a mesh can be emptied and refilled in place (decals do that), and every change bumps
// its version so the renderer uploads it again.
//
// A deferred mesh is made when it is first used (any of its data read or changed), like a
// deferred texture: a scene can hold the templates of every floor shape and pay only for those a
// level builds.
//
// A mesh may carry a coarser form of itself for drawing from afar: the renderers draw it instead
// wherever the object stands farther along the camera's view than the distance given with it (a
// tower's lower floors, say). Only drawing reads it; whatever works on the mesh itself (physics,
// decals projected onto it) keeps to the mesh.
//
// Winding: a triangle's front is the side from which its corners run clockwise, so its normal is
// (b - a) x (c - a) in the engine's left-handed axes; back faces are culled unless the material
// says otherwise.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace engine {

class Mesh : public Object {
public:
    explicit Mesh(std::string name = "Mesh");
    static std::shared_ptr<Mesh> Create(std::string name = "Mesh") {
        return std::make_shared<Mesh>(std::move(name));
    }
    using Maker = std::function<std::shared_ptr<Mesh>()>;
    // A mesh that `make` makes when it is first used (see the class comment).
    static std::shared_ptr<Mesh> Deferred(std::string name, Maker make);
    bool made() const { return !make_; }
    // A new mesh with the same data (a new identity).
    std::shared_ptr<Mesh> Copy() const;

    const std::vector<Vector3>& vertices() const { return Made().vertices_; }
    const std::vector<Vector3>& normals() const { return Made().normals_; }
    const std::vector<Vector2>& uv() const { return Made().uv_; }
    const std::vector<Color>& colors() const { return Made().colors_; }
    int vertexCount() const { return static_cast<int>(Made().vertices_.size()); }

    // Setting positions drops normals, texture coordinates and colours whose length no longer
    // matches, and triangles that point past the new end, as the engine does.
    void SetVertices(std::vector<Vector3> v);
    // Attribute lists must be empty or as long as the positions; anything else is refused with a log error.
    void SetNormals(std::vector<Vector3> n);
    void SetUVs(std::vector<Vector2> uv);
    void SetColors(std::vector<Color> c);

    int subMeshCount() const { return static_cast<int>(Made().subMeshes_.size()); }
    // Grows with empty sub-meshes or drops the last ones.
    void SetSubMeshCount(int n);
    // Replaces one sub-mesh's triangles (three indices each); the sub-mesh count grows to fit.
    // Refused with a log error when the count is not a multiple of three or an index is out of range.
    void SetTriangles(const std::vector<int>& triangles, int subMesh = 0, bool calculateBounds = true);
    std::vector<int> GetTriangles(int subMesh) const;
    // Every sub-mesh's triangles, in sub-mesh order: one list, no copy.
    const std::vector<int>& triangles() const { return Made().indices_; }

    struct SubMesh {
        int firstIndex = 0;
        int indexCount = 0;
    };
    const SubMesh& subMesh(int i) const { return Made().subMeshes_[static_cast<size_t>(i)]; }

    const Bounds& bounds() const { return Made().bounds_; }
    void SetBounds(const Bounds& b) {
        Made();
        bounds_ = b;
    }
    void RecalculateBounds();
    // Smooth normals: each vertex gets the normalised sum of the area-weighted normals of its triangles.
    void RecalculateNormals();

    // Empties the mesh: positions, attributes and triangles go; the sub-mesh count and the kind of
    // attributes it had (its vertex layout) stay, so a refill draws the same way.
    void Clear(bool keepVertexLayout = true);
    bool hasColors() const { return Made().hasColors_; }

    // The coarser form drawn beyond `distance` (world units along the camera's view), or none.
    // It has the same sub-meshes, so each keeps its material.
    void SetFarForm(std::shared_ptr<Mesh> far, float distance) {
        far_ = std::move(far);
        farDistance_ = distance;
    }
    const std::shared_ptr<Mesh>& farForm() const { return far_; }
    float farDistance() const { return farDistance_; }

    // Bumped by every change; renderers upload again when it moves.
    uint64_t version() const { return Made().version_; }

private:
    void Touch() { ++version_; }
    const Mesh& Made() const {
        if (make_) Make();
        return *this;
    }
    void Make() const;

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<int> indices_;
    std::vector<SubMesh> subMeshes_{SubMesh{}};
    Bounds bounds_;
    bool hasColors_ = false;
    uint64_t version_ = 1;
    mutable Maker make_;
    std::shared_ptr<Mesh> far_;
    float farDistance_ = 0;
};

}  // namespace engine
