/*
 * Picks the mesh holders and terrains a decal may touch. The decal's turned and scaled unit cube
 * is wrapped in an axis-aligned world box, and candidates are filtered by static flag, layer and
 * overlap with that box. The test is coarse, so a listed object may still have no triangle inside
 * the decal. The lists hold borrowed pointers in the order the engine gives them.
 */
#include "decals/UtilsDecalManage.h"

#include <limits>

#include "decals/ManageDecal.h"
#include "platform/render/MeshRenderer.h"

namespace spindle {

using engine::Bounds;
using engine::Vector3;

Bounds UtilsDecalManage::GetBounds(const ManageDecal& decal) {
    const engine::Transform& t = decal.transform();
    const engine::Quaternion q = t.rotation();
    const Vector3 half = t.lossyScale() * 0.5f;
    constexpr float inf = std::numeric_limits<float>::infinity();
    Vector3 mn{inf, inf, inf}, mx{-inf, -inf, -inf};
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the sign of x, y and z, so i = 5 gives (+x, -y, +z).
        const Vector3 corner =
            q * Vector3{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z};
        mn = Vector3::Min(mn, corner);
        mx = Vector3::Max(mx, corner);
    }
    Bounds b;
    // Corners come in opposite pairs around the origin, so their spread is centred on the
    // position. A unit cube turned 45 degrees about y gets extents of about (0.707, 0.5, 0.707).
    b.center = t.position();
    b.extents = (mx - mn) * 0.5f;
    return b;
}

Bounds UtilsDecalManage::GetBounds(const engine::Terrain& terrain) {
    const Vector3 at = terrain.transform().position();
    if (!terrain.terrainData) return Bounds(at, Vector3::zero());
    Bounds b = terrain.terrainData->bounds();
    // Only the position is added, matching TerrainManage::GetLocalToWorldMatrix, which applies no
    // rotation either.
    b.center += at;
    return b;
}

void UtilsDecalManage::GetAffectedObjects(const ManageDecal& decal, std::vector<engine::MeshFilter*>& out) {
    out.clear();
    const Bounds box = GetBounds(decal);
    const bool onlyStatic = decal.sceneObject()->isStatic();
    const auto& all = engine::MeshRenderer::All();
    // The filters only select, so they run cheapest first: flags, then the box test, and the
    // component search last, for the few renderers left.
    for (size_t i = 0; i < all.size(); ++i) {
        engine::MeshRenderer* r = all[i];
        if (!r || !r->isVisible()) continue;
        const engine::SceneObject* o = r->sceneObject();
        // A static decal takes static objects only; a movable one takes both kinds.
        if (onlyStatic && !o->isStatic()) continue;
        if (!HasLayer(decal.mskLay, o->layer())) continue;
        if (!r->bounds().Intersects(box)) continue;
        // Decals never receive decals, so splats do not stack.
        if (o->GetComponent<ManageDecal>()) continue;
        engine::MeshFilter* f = r->meshFilter();
        if (f && f->sharedMesh()) out.push_back(f);
    }
}

std::vector<engine::MeshFilter*> UtilsDecalManage::GetAffectedObjects(const ManageDecal& decal) {
    std::vector<engine::MeshFilter*> out;
    GetAffectedObjects(decal, out);
    return out;
}

void UtilsDecalManage::GetAffectedTerrains(const ManageDecal& decal, std::vector<engine::Terrain*>& out) {
    out.clear();
    const Bounds box = GetBounds(decal);
    const bool onlyStatic = decal.sceneObject()->isStatic();
    for (engine::Terrain* t : engine::Terrain::activeTerrains()) {
        const engine::SceneObject* o = t->sceneObject();
        if (onlyStatic && !o->isStatic()) continue;
        if (!HasLayer(decal.mskLay, o->layer())) continue;
        // A terrain without data is tested as a point and may be listed; TerrainGen then yields no
        // triangles for it.
        if (GetBounds(*t).Intersects(box)) out.push_back(t);
    }
}

std::vector<engine::Terrain*> UtilsDecalManage::GetAffectedTerrains(const ManageDecal& decal) {
    std::vector<engine::Terrain*> out;
    GetAffectedTerrains(decal, out);
    return out;
}

}  // namespace spindle
