#include "decals/MashMaker.h"

#include <climits>
#include <cmath>

#include "platform/math/Mathf.h"

namespace spindle {

using engine::Vector2;
using engine::Vector3;

namespace {
constexpr float kInvCell = 10.0f;  // cells of 0.1
// Half-size of the cube searched around a point: the weld distance plus room for the rounding
// of the squared-distance test (which can pass for a true distance a millionth above 0.01) and of
// the cell arithmetic (a few float steps of values below 1 inside the grid; beyond it every
// value lands in the outermost cells, whatever its rounding).
constexpr float kReach = 0.0101f;
}  // namespace

// ------------------------------------------------------------------ weld grid

MashMaker::WeldGrid::WeldGrid() : cells_(static_cast<size_t>(kSide) * kSide * kSide) {}

int MashMaker::WeldGrid::Index(float v) {
    // Cells of 0.1 from -0.65 to 0.65: the box's faces (where clipping puts many points) lie in
    // the middle of a cell, and points pushed a little past them still spread over cells.
    const float t = (v + 0.65f) * kInvCell;
    // Below the grid (or undefined: such a point never welds anyway) the first cell, above it the
    // last; inside, truncation is the floor.
    if (!(t >= 0.0f)) return 0;
    if (t >= kSide - 2) return kSide - 1;
    return static_cast<int>(t) + 1;
}

void MashMaker::WeldGrid::Clear() {
    next_.clear();
    if (++gen_ == 0) {  // after four billion builds: start the generations over
        for (Cell& c : cells_) c.gen = 0;
        gen_ = 1;
    }
}

void MashMaker::WeldGrid::Insert(const std::vector<Vector3>& all) {
    const int index = static_cast<int>(all.size() - 1);
    const Vector3& p = all.back();
    next_.push_back(-1);
    Cell& c = cells_[At(Index(p.x), Index(p.y), Index(p.z))];
    if (c.gen != gen_) {
        c.gen = gen_;
        c.head = c.tail = index;
    } else {
        next_[static_cast<size_t>(c.tail)] = index;
        c.tail = index;
    }
}

int MashMaker::WeldGrid::Find(const Vector3& p, const std::vector<Vector3>& all) const {
    const int x0 = Index(p.x - kReach), x1 = Index(p.x + kReach);
    const int y0 = Index(p.y - kReach), y1 = Index(p.y + kReach);
    const int z0 = Index(p.z - kReach), z1 = Index(p.z + kReach);
    int best = INT_MAX;
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
            for (int z = z0; z <= z1; ++z) {
                const Cell& c = cells_[At(x, y, z)];
                if (c.gen != gen_) continue;
                // Each cell lists its points in index order: its first match is its lowest.
                for (int j = c.head; j >= 0 && j < best; j = next_[static_cast<size_t>(j)])
                    if (WithinWeld(all[static_cast<size_t>(j)], p)) {
                        best = j;
                        break;
                    }
            }
    return best == INT_MAX ? -1 : best;
}

// ------------------------------------------------------------------ builder

MashMaker::MashMaker(WeldSearch search) : search_(search) {
    vertices.reserve(256);
    indices.reserve(768);
}

void MashMaker::Clear() {
    vertices.clear();
    indices.clear();
    grid_.Clear();
}

void MashMaker::AddPolygon(std::span<const Vector3> poly) {
    if (poly.empty()) return;
    const int i0 = AddVertex_(poly[0]);
    int last = -1;
    for (size_t j = 1; j + 1 < poly.size(); ++j) {
        // Welding poly[j] again right after it was welded gives the same index (the list only
        // grew at its end since, with poly[j] itself when it was new), so the last one is reused.
        const int i1 = last >= 0 ? last : AddVertex_(poly[j]);
        const int i2 = AddVertex_(poly[j + 1]);
        last = i2;
        indices.push_back(i0);
        indices.push_back(i1);
        indices.push_back(i2);
    }
}

int MashMaker::AddVertex_(const Vector3& p) {
    if (int found = FindVertex(p); found >= 0) return found;
    vertices.push_back(p);
    if (search_ == WeldSearch::Grid) grid_.Insert(vertices);
    return static_cast<int>(vertices.size() - 1);
}

int MashMaker::FindVertex(const Vector3& p) const {
    return search_ == WeldSearch::Grid ? grid_.Find(p, vertices) : FindVertexLinear(p);
}

int MashMaker::FindVertexLinear(const Vector3& p) const {
    for (size_t i = 0; i < vertices.size(); ++i)
        if (WithinWeld(vertices[i], p)) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<engine::Mesh> MashMaker::ToMesh(std::shared_ptr<engine::Mesh> mesh, const engine::Rect& rec,
                                                float offSide) {
    if (!mesh) mesh = engine::Mesh::Create("Decal");
    ToMesh_(*mesh, rec, offSide);
    return mesh;
}

void MashMaker::ToMesh_(engine::Mesh& mesh, const engine::Rect& rec, float offSide) {
    mesh.Clear(true);
    if (indices.empty()) return;
    std::vector<Vector3> pts(vertices);
    std::vector<int> tris(indices);
    std::vector<Vector3> normals = GetNormals(pts, tris);
    // Texture coordinates come from the positions on the surface, before the push.
    std::vector<Vector2> uvs = GetUVs(pts, rec);
    Push(pts, normals, offSide);
    mesh.SetVertices(std::move(pts));
    mesh.SetNormals(std::move(normals));
    mesh.SetUVs(std::move(uvs));
    // The bounds were taken from these very positions by SetVertices.
    mesh.SetTriangles(tris, 0, false);
}

std::vector<Vector3> MashMaker::GetNormals(std::span<const Vector3> pts, std::span<const int> tris) {
    std::vector<Vector3> normals(pts.size(), Vector3::zero());
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        const auto a = static_cast<size_t>(tris[t]), b = static_cast<size_t>(tris[t + 1]),
                   c = static_cast<size_t>(tris[t + 2]);
        // Each triangle adds a unit vector: the average is not weighted by area.
        const Vector3 n = GetNormal(pts[a], pts[b], pts[c]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals) n = n.normalized();  // a sum of 1e-5 or less becomes zero
    return normals;
}

Vector3 MashMaker::GetNormal(const Vector3& v1, const Vector3& v2, const Vector3& v3) {
    return Vector3::Cross(v2 - v1, v3 - v1).normalized();
}

std::vector<Vector2> MashMaker::GetUVs(std::span<const Vector3> pts, const engine::Rect& rec) {
    std::vector<Vector2> uvs;
    uvs.reserve(pts.size());
    for (const Vector3& p : pts) uvs.push_back(GetUVs(p, rec));
    return uvs;
}

Vector2 MashMaker::GetUVs(const Vector3& p, const engine::Rect& rec) {
    // The box's x and y span the sprite; z does not count: a straight projection along z.
    using engine::Mathf::Clamp01;
    return {rec.xMin() + (rec.xMax() - rec.xMin()) * Clamp01(p.x + 0.5f),
            rec.yMin() + (rec.yMax() - rec.yMin()) * Clamp01(p.y + 0.5f)};
}

void MashMaker::Push(std::span<Vector3> pts, std::span<const Vector3> normals, float offSide) {
    for (size_t i = 0; i < pts.size(); ++i) pts[i] += normals[i] * offSide;
}

}  // namespace spindle
