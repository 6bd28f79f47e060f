#include "decals/BuildeDecalManager.h"

#include <array>
#include <cmath>
#include <vector>

#include "decals/ManageDecal.h"
#include "decals/MeshManage.h"
#include "decals/PolygoManage.h"
#include "decals/TerrainManage.h"
#include "decals/UtilsDecalManage.h"
#include "platform/core/Engine.h"
#include "platform/math/Mathf.h"

namespace spindle {

using engine::Vector3;

namespace {

// What every build reuses: the one mesh builder, the clipper's point lists and the lists of
// sources, all keeping their storage from build to build.
struct Workspace {
    MashMaker meshBuild;
    PolygoManage::Buffer clip;
    std::vector<engine::MeshFilter*> objects;
    std::vector<engine::Terrain*> terrains;
};

Workspace& Shared() {
    static Workspace w;
    return w;
}

// The cosine of the angle between the triangle's unit front normal and (0, 0, -1); false for a
// degenerate triangle.
bool FacingCosine(const Vector3Manager& tri, float& cosine) {
    const Vector3 n = Vector3::Cross(tri.vec2() - tri.vec1(), tri.vec3() - tri.vec1());
    const float len = n.magnitude();
    if (len <= 1e-5f) return false;
    // The unit normal's dot product with (0, 0, -1).
    cosine = engine::Mathf::Clamp(-(n.z / len), -1.0f, 1.0f);
    return true;
}

float AngleOf(float cosine) {
    return std::acos(cosine) * engine::Mathf::Rad2Deg;
}

template <class T>
std::shared_ptr<T> Alive(const std::shared_ptr<T>& p) {
    return p && p->IsAlive() ? p : nullptr;
}

}  // namespace

BuildeDecalManager::FacingFilter::FacingFilter(float ang) : ang_(ang) {
    const float c = std::cos(ang * engine::Mathf::Deg2Rad);
    keepAbove_ = c + 1e-4f;
    dropBelow_ = c - 1e-4f;
}

namespace {
// True when `-nz / len > k` for len = sqrt(len2), judged from squares and only when the answer is
// clear by a relative 1e-5 (far below the 1e-4 band around the limit that the exact path takes);
// `sure` tells whether it was clear.
bool Above(float nz, float len2, float k, bool& sure) {
    const float lhs = -nz;  // compared with k * len
    const float a = nz * nz, b = k * k * len2;
    sure = true;
    if (k >= 0) {
        if (lhs <= 0) return false;
        if (a > b * 1.00001f) return true;
        if (a < b * 0.99999f) return false;
    } else {
        if (lhs >= 0) return true;
        if (a < b * 0.99999f) return true;
        if (a > b * 1.00001f) return false;
    }
    sure = false;
    return false;
}
}  // namespace

int BuildeDecalManager::FacingFilter::Quick(const Vector3& n, float len2) const {
    // Away from the degenerate threshold (length 1e-5, squared 1e-10) by a wide factor.
    if (!(len2 > 2e-10f) || !(len2 < 1e30f)) return 0;
    bool sure;
    if (Above(n.z, len2, keepAbove_, sure) && sure) return 1;
    if (!sure) return 0;
    // Not above the keep line: dropped when clearly below the drop line.
    const bool aboveDrop = Above(n.z, len2, dropBelow_, sure);
    if (sure && !aboveDrop) return -1;
    return 0;
}

bool BuildeDecalManager::FacingFilter::operator()(const Vector3Manager& tri) const {
    const Vector3 n = Vector3::Cross(tri.vec2() - tri.vec1(), tri.vec3() - tri.vec1());
    if (int q = Quick(n, n.sqrMagnitude()); q != 0) return q > 0;
    float c;
    if (!FacingCosine(tri, c)) return true;
    if (c > keepAbove_) return true;
    if (c < dropBelow_) return false;
    return AngleOf(c) <= ang_;
}

float BuildeDecalManager::FacingFilter::Angle(const Vector3Manager& tri) {
    float c;
    return FacingCosine(tri, c) ? AngleOf(c) : 0.0f;
}

void BuildeDecalManager::Make(ManageDecal& dec) {
    Make(Shared().meshBuild, dec);
}

void BuildeDecalManager::Make(MashMaker& made, ManageDecal& dec) {
    engine::MeshFilter* filter = dec.MeshFilter();
    engine::MeshRenderer* renderer = dec.MeshRenderer();
    const auto mat = Alive(dec.mat);
    const auto spr = Alive(dec.decSpr);
    if (mat && spr) {
        made.Clear();
        Maker(made, dec);
        const engine::Rect uv = GetUVRect(*spr);
        // The holder's mesh is emptied and refilled in place; a holder without one gets a new mesh.
        filter->SetSharedMesh(made.ToMesh(filter->sharedMesh(), uv, dec.back));
        renderer->SetSharedMaterial(mat);
    } else {
        if (auto mesh = filter->sharedMesh()) engine::DestroyImmediate(mesh.get());
        filter->SetSharedMesh(nullptr);
        renderer->SetSharedMaterial(nullptr);
    }
}

void BuildeDecalManager::Maker(MashMaker& made, ManageDecal& dec) {
    Workspace& w = Shared();
    UtilsDecalManage::GetAffectedObjects(dec, w.objects);
    UtilsDecalManage::GetAffectedTerrains(dec, w.terrains);
    const engine::Bounds bounds = UtilsDecalManage::GetBounds(dec);
    const engine::Matrix4x4 m = dec.transform().worldToLocalMatrix();
    const FacingFilter facing(dec.ang);
    // Triangles wholly beyond a face of the box are left out as they are read: they would clip
    // to nothing, and they are most of every part around a splat.
    TriAnglesPlus(made, MeshManage::GetTriangles(w.objects, m, MeshManage::Reach::NearBox), facing);
    TriAnglesPlus(made, TerrainManage::GetVector3Managers(w.terrains, bounds, m), facing);
    // The lists keep their storage, not the pointers: the sources may be gone by the next build.
    w.objects.clear();
    w.terrains.clear();
}

void BuildeDecalManager::TriAnglesPlus(MashMaker& made, const Vector3Manager& triAng) {
    const std::array<Vector3, 3> poly{triAng.vec1(), triAng.vec2(), triAng.vec3()};
    const std::span<const Vector3> clipped = PolygoManage::Clip(poly, Shared().clip);
    if (!clipped.empty()) made.AddPolygon(clipped);
}

engine::Rect BuildeDecalManager::GetUVRect(const engine::Sprite& spr) {
    return ToRect01(spr.rect(), spr.texture().get());
}

engine::Rect BuildeDecalManager::ToRect01(const engine::Rect& rec, const engine::Texture* tex) {
    // A sprite without a texture covers the whole (absent) picture, as the engine reads it.
    if (!tex) return {0, 0, 1, 1};
    const float w = static_cast<float>(tex->width()), h = static_cast<float>(tex->height());
    return {rec.x / w, rec.y / h, rec.width / w, rec.height / h};
}

}  // namespace spindle
