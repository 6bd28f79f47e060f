#pragma once
// Chooses what a decal is built from: the mesh holders and terrains whose world boxes meet the
// decal's, on the decal's layers, static ones only for a static decal, never another decal.

#include <cstdint>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Terrain.h"

namespace spindle {

class ManageDecal;

class UtilsDecalManage {
public:
    // The world box around the decal's turned, scaled unit cube, centred on its world position.
    static engine::Bounds GetBounds(const ManageDecal& decal);
    // The terrain data's own box moved to the terrain's world position.
    static engine::Bounds GetBounds(const engine::Terrain& terrain);
    static bool HasLayer(uint32_t mask, int layer) { return (mask >> (layer & 31)) & 1u; }

    // The holders (with a mesh) of every visible mesh renderer, in the engine's listing order,
    // that is not on a decal, is static when the decal is, is on a layer of the mask, and whose
    // world bounds meet the decal's box (touching counts).
    static std::vector<engine::MeshFilter*> GetAffectedObjects(const ManageDecal& decal);
    static void GetAffectedObjects(const ManageDecal& decal, std::vector<engine::MeshFilter*>& out);
    // The active terrains passing the static, layer and box tests, in creation order.
    static std::vector<engine::Terrain*> GetAffectedTerrains(const ManageDecal& decal);
    static void GetAffectedTerrains(const ManageDecal& decal, std::vector<engine::Terrain*>& out);
};

}  // namespace spindle
