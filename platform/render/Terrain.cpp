/*
 * Ties a height field to a place in the world: it answers height queries at world points and turns
 * the field into a grid mesh. The mesh is built on demand and kept until the terrain points at
 * other data or the data's version moves on. Live terrains are found through the RenderWorld,
 * which OnCreate joins and the destructor leaves.
 */
#include "platform/render/Terrain.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/RenderWorld.h"

namespace engine {

// The height data and material are shared with the original, while the mesh cache and the
// registration start empty.
Terrain::Terrain(const Terrain& other)
    : ComponentT(other), terrainData(other.terrainData), materialTemplate(other.materialTemplate) {}

Terrain::~Terrain() {
    if (world_) world_->Remove(this);
}

void Terrain::OnCreate() {
    world_ = &RenderWorld::Of(Engine::Current());
    world_->Add(this);
}

std::vector<Terrain*> Terrain::activeTerrains() {
    std::vector<Terrain*> out;
    RenderWorld* w = RenderWorld::Current();
    if (!w) return out;
    for (Terrain* t : w->terrains())
        if (t && t->isActiveAndEnabled()) out.push_back(t);
    return out;
}

float Terrain::SampleHeight(const Vector3& world) const {
    if (!terrainData) return 0;
    Vector3 p = world - transform().position();
    const Vector3& s = terrainData->size();
    // The offset becomes a fraction of the field: a point 250 units along a 1000 unit side gives
    // 0.25. A side of length 0 reads its first line instead of dividing by zero.
    float u = s.x != 0 ? p.x / s.x : 0, v = s.z != 0 ? p.z / s.z : 0;
    return terrainData->GetInterpolatedHeight(u, v) + transform().position().y;
}

std::shared_ptr<Mesh> Terrain::surfaceMesh() const {
    if (!terrainData) return nullptr;
    if (mesh_ && meshData_ == terrainData.get() && meshVersion_ == terrainData->version()) return mesh_;
    if (!mesh_) mesh_ = Mesh::Create("Terrain");
    const TerrainData& d = *terrainData;
    // Large fields are drawn from a thinned grid; the height data itself is untouched.
    const int res = d.heightmapResolution();
    // Keeps about 128 cells a side: resolution 33 gives step 1, 513 gives 4 and 4097 gives 32.
    const int step = std::max(1, (res - 1) / 128);
    const Vector3 cell = d.heightmapScale();
    std::vector<int> xs, zs;
    for (int i = 0; i < res - 1; i += step) xs.push_back(i);
    // The last line is added separately so the mesh reaches the edge when the step does not land
    // on it. With resolution 300 the step is 2, and the lines run 0, 2, ... 298, 299.
    xs.push_back(res - 1);
    zs = xs;
    const int nx = static_cast<int>(xs.size()), nz = static_cast<int>(zs.size());
    std::vector<Vector3> verts;
    std::vector<Vector2> uv;
    verts.reserve(static_cast<size_t>(nx) * nz);
    for (int z : zs)
        for (int x : xs) {
            // GetHeight already answers in world units, so cell.y is not applied here.
            verts.push_back(
                {static_cast<float>(x) * cell.x, d.GetHeight(x, z), static_cast<float>(z) * cell.z});
            uv.push_back({static_cast<float>(x) / static_cast<float>(res - 1),
                          static_cast<float>(z) / static_cast<float>(res - 1)});
        }
    std::vector<int> tris;
    for (int j = 0; j + 1 < nz; ++j)
        for (int i = 0; i + 1 < nx; ++i) {
            // Vertices were pushed row by row along x, so adding nx moves to the next row in z.
            int p00 = j * nx + i, p10 = p00 + 1, p01 = p00 + nx, p11 = p01 + 1;
            // Clockwise seen from above, so the top is the front.
            tris.insert(tris.end(), {p00, p01, p11, p00, p11, p10});
        }
    mesh_->Clear();
    mesh_->SetVertices(std::move(verts));
    mesh_->SetUVs(std::move(uv));
    mesh_->SetTriangles(tris);
    mesh_->RecalculateNormals();
    meshData_ = terrainData.get();
    meshVersion_ = d.version();
    return mesh_;
}

}  // namespace engine
