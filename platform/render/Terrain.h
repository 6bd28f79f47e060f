#pragma once
// A height-field terrain placed at its object's world position (terrains never turn or scale).
// It draws its data as a lit grid mesh with its material (the default terrain material when it
// has none). activeTerrains() lists the live, active ones in creation order.

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/TerrainData.h"

namespace engine {

class RenderWorld;
template <class T>
class LiveList;

class Terrain : public ComponentT<Terrain> {
public:
    Terrain() = default;
    explicit Terrain(std::shared_ptr<TerrainData> data) : terrainData(std::move(data)) {}
    Terrain(const Terrain& other);
    ~Terrain() override;

    static std::vector<Terrain*> activeTerrains();

    std::shared_ptr<TerrainData> terrainData;
    std::shared_ptr<Material> materialTemplate;

    // World height of the terrain's surface under world point (x, z), clamped to the field's edge.
    float SampleHeight(const Vector3& world) const;
    // The surface as a mesh in the terrain's space, rebuilt when the data changes.
    std::shared_ptr<Mesh> surfaceMesh() const;

    void OnCreate() override;

private:
    template <class T>
    friend class LiveList;
    RenderWorld* world_ = nullptr;
    int liveSlot_ = -1;
    mutable std::shared_ptr<Mesh> mesh_;
    mutable const TerrainData* meshData_ = nullptr;
    mutable uint64_t meshVersion_ = 0;
};

}  // namespace engine
