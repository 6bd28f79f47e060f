#include "decals/MeshManage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace spindle {

namespace {

using engine::Vector3;

bool IsAffine(const engine::Matrix4x4& m) {
    return m.m[0][3] == 0.0f && m.m[1][3] == 0.0f && m.m[2][3] == 0.0f && m.m[3][3] == 1.0f;
}

// Four lanes of floats (x, y, z, unused), in the compiler's vector extension.
using F4 = float __attribute__((vector_size(16)));
using I4 = int __attribute__((vector_size(16)));

bool Finite(const F4& p) {
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

// The three points lie wholly beyond one face of the box, so the box clip leaves nothing:
// - The clip cuts by x first, on the points as they are: beyond an x face (touching counts, as a
//   point on a face is cut) needs no margin. That holds for undefined and infinite values too:
//   such points are never kept.
// - y and z are cut after points were put on the earlier faces, each an interpolation along an
//   edge, off by a few float steps of the coordinates involved: a margin of 1e-4 of their size
//   (and at least 1e-4) covers that many times over.
// The unused lane is 0 for every point and is never beyond.
bool BeyondAFace(const F4& a, const F4& b, const F4& c) {
    const I4 absMask{0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff};
    const F4 aa = F4(I4(a) & absMask), ab = F4(I4(b) & absMask), ac = F4(I4(c) & absMask);
    F4 big = aa > ab ? aa : ab;
    big = big > ac ? big : ac;
    const F4 relative{0, 1e-4f, 1e-4f, 0};
    const F4 margin = relative * (big + 1.0f);
    const F4 lo = -0.5f - margin, hi = 0.5f + margin;
    const I4 beyond = ((a <= lo) & (b <= lo) & (c <= lo)) | ((a >= hi) & (b >= hi) & (c >= hi));
    return (beyond[0] | beyond[1] | beyond[2]) != 0;
}

// The mesh's bounds carried by m lie wholly beyond one face of the box, by more than the
// triangle test's margins: then every triangle of the mesh (its points lie within its bounds, as
// the engine keeps them and as the renderer's own bounds count on) would be left out one by one.
bool BoundsBeyondBox(const engine::Bounds& local, const engine::Matrix4x4& m) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    float lo[3] = {inf, inf, inf}, hi[3] = {-inf, -inf, -inf};
    for (int i = 0; i < 8; ++i) {
        const Vector3 e = local.extents;
        const Vector3 corner =
            local.center + Vector3{(i & 1) ? e.x : -e.x, (i & 2) ? e.y : -e.y, (i & 4) ? e.z : -e.z};
        const Vector3 p = m.MultiplyPoint3x4(corner);
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], p[k]);
            hi[k] = std::max(hi[k], p[k]);
        }
    }
    for (int k = 0; k < 3; ++k) {
        if (!std::isfinite(lo[k]) || !std::isfinite(hi[k])) return false;
        const float margin = 2e-4f * (1.0f + std::max(std::fabs(lo[k]), std::fabs(hi[k])));
        if (hi[k] <= -0.5f - margin || lo[k] >= 0.5f + margin) return true;
    }
    return false;
}

}  // namespace

MeshManage::MeshGen::MeshGen(std::shared_ptr<const engine::Mesh> mesh, const engine::Matrix4x4* m,
                             Reach reach)
    : mesh_(std::move(mesh)), transformed_(m != nullptr) {
    if (m) m_ = *m;
    nearBox_ = m && reach == Reach::NearBox && IsAffine(m_);
    if (nearBox_ && mesh_ && BoundsBeyondBox(mesh_->bounds(), m_)) mesh_ = nullptr;
}

bool MeshManage::MeshGen::Next(Vector3Manager& out) {
    if (!mesh_) return false;
    // The mesh's own lists, read in place: the index list holds every sub-mesh in order.
    const int* idx = mesh_->triangles().data();
    const size_t count = mesh_->triangles().size();
    const Vector3* v = mesh_->vertices().data();
    size_t i = i_;
    if (!nearBox_) {
        if (i + 2 >= count) return false;
        const Vector3Manager tri(v[idx[i]], v[idx[i + 1]], v[idx[i + 2]]);
        i_ = i + 3;
        out = transformed_ ? Transform(m_, tri) : tri;
        return true;
    }
    // Each point carried by the matrix's columns, all three rows at once, lane by lane in the
    // very order of Matrix4x4::MultiplyPoint: for an affine matrix (w exactly 1) the lanes are
    // bit for bit the carried point.
    const auto& m = m_.m;
    const F4 c0{m[0][0], m[0][1], m[0][2], 0}, c1{m[1][0], m[1][1], m[1][2], 0};
    const F4 c2{m[2][0], m[2][1], m[2][2], 0}, c3{m[3][0], m[3][1], m[3][2], 0};
    auto carry = [&](const Vector3& p) {
        F4 r = c0 * p.x;
        r = r + c1 * p.y;
        r = r + c2 * p.z;
        return r + c3;
    };
    while (i + 2 < count) {
        const Vector3& a = v[idx[i]];
        const Vector3& b = v[idx[i + 1]];
        const Vector3& c = v[idx[i + 2]];
        i += 3;
        const F4 pa = carry(a), pb = carry(b), pc = carry(c);
        if (BeyondAFace(pa, pb, pc)) continue;
        i_ = i;
        if (Finite(pa) && Finite(pb) && Finite(pc))
            out = {{pa[0], pa[1], pa[2]}, {pb[0], pb[1], pb[2]}, {pc[0], pc[1], pc[2]}};
        else  // undefined or infinite: carried the full way, divide included
            CarryFully(i - 3, out);
        return true;
    }
    i_ = i;
    return false;
}

void MeshManage::MeshGen::CarryFully(size_t first, Vector3Manager& out) const {
    const std::vector<int>& idx = mesh_->triangles();
    const std::vector<Vector3>& v = mesh_->vertices();
    out = Transform(m_, {v[static_cast<size_t>(idx[first])], v[static_cast<size_t>(idx[first + 1])],
                         v[static_cast<size_t>(idx[first + 2])]});
}

bool MeshManage::HolderGen::Next(Vector3Manager& out) {
    if (!started_) {
        started_ = true;
        if (holder_)
            if (std::shared_ptr<engine::Mesh> mesh = holder_->sharedMesh()) {
                const engine::Matrix4x4 m = dec_ * holder_->transform().localToWorldMatrix();
                mesh_ = MeshGen(std::move(mesh), &m, reach_);
            }
    }
    return mesh_.Next(out);
}

bool MeshManage::HoldersGen::Next(Vector3Manager& out) {
    for (;;) {
        if (active_ && current_.Next(out)) return true;
        if (next_ >= holders_.size()) return false;
        current_ = HolderGen(holders_[next_++], dec_, reach_);
        active_ = true;
    }
}

}  // namespace spindle
