#include "decals/TerrainManage.h"

#include <cmath>

namespace spindle {

using engine::Matrix4x4;
using engine::Vector3;

namespace {
// Rounds down (or up) and holds the result to lo..hi before it becomes an int, so far-off or
// undefined corners (a terrain of no size has no inverse) cannot overflow; `none` is taken for an
// undefined value and makes the range empty.
int Rounded(float v, bool up, int lo, int hi, int none) {
    const float r = up ? std::ceil(v) : std::floor(v);
    if (std::isnan(r)) return none;
    if (r <= static_cast<float>(lo)) return lo;
    if (r >= static_cast<float>(hi)) return hi;
    return static_cast<int>(r);
}
}  // namespace

Matrix4x4 TerrainManage::GetLocalToWorldMatrix(const engine::Terrain& ter) {
    const Vector3 at = ter.transform().position();
    if (!ter.terrainData) return Matrix4x4::Translate(at);
    const engine::TerrainData& d = *ter.terrainData;
    const float cells = static_cast<float>(d.heightmapResolution() - 1);
    return Matrix4x4::Translate(at) * Matrix4x4::Scale({d.size().x / cells, 1.0f, d.size().z / cells});
}

engine::Bounds TerrainManage::Transform(const Matrix4x4& mat, const engine::Bounds& bnds) {
    engine::Bounds b;
    b.SetMinMax(mat.MultiplyPoint(bnds.min()), mat.MultiplyPoint(bnds.max()));
    return b;
}

void TerrainManage::GetMinMax(const engine::Bounds& bnds, const engine::TerrainData& ter,
                              TerrainGridPoint& min, TerrainGridPoint& max) {
    const int last = ter.heightmapResolution() - 1;
    const Vector3 lo = bnds.min(), hi = bnds.max();
    // Below 0 is raised to 0 and above the last line lowered to it; a corner past the far side
    // only needs to stay past it, so the range stays empty.
    min.x = Rounded(lo.x, false, 0, last + 1, last + 1);
    min.z = Rounded(lo.z, false, 0, last + 1, last + 1);
    max.x = Rounded(hi.x, true, -1, last, -1);
    max.z = Rounded(hi.z, true, -1, last, -1);
}

bool TerrainManage::GridGen::Next(Vector3Manager& out) {
    if (!ter_) return false;
    if (second_) {
        second_ = false;
        out = {p00_, p11_, p10_};
        if (++x_ > to_.x) {
            x_ = from_.x;
            ++z_;
        }
        return true;
    }
    if (x_ > to_.x || z_ > to_.z) return false;
    p00_ = GetVertex(*ter_, x_, z_);
    p10_ = GetVertex(*ter_, x_ + 1, z_);
    p01_ = GetVertex(*ter_, x_, z_ + 1);
    p11_ = GetVertex(*ter_, x_ + 1, z_ + 1);
    second_ = true;
    out = {p00_, p01_, p11_};
    return true;
}

bool TerrainManage::TerrainGen::Next(Vector3Manager& out) {
    if (!started_) {
        started_ = true;
        if (!ter_ || !ter_->terrainData) return false;
        const Matrix4x4 g = GetLocalToWorldMatrix(*ter_);
        m_ = dec_ * g;
        TerrainGridPoint mn, mx;
        GetMinMax(Transform(g.inverse(), bnds_), *ter_->terrainData, mn, mx);
        grid_ = GridGen(ter_->terrainData.get(), mn, mx);
    }
    Vector3Manager tri;
    if (!grid_.Next(tri)) return false;
    out = Transform(m_, tri);
    return true;
}

bool TerrainManage::TerrainsGen::Next(Vector3Manager& out) {
    for (;;) {
        if (active_ && current_.Next(out)) return true;
        if (next_ >= terrains_.size()) return false;
        current_ = TerrainGen(terrains_[next_++], bnds_, dec_);
        active_ = true;
    }
}

}  // namespace spindle
