/*
 * Holds a mesh's vertex arrays and one index list that its sub-meshes divide into consecutive
 * ranges. Contents may come from a deferred maker, so methods that read or edit the arrays call
 * Made() first. Vertices must be set before normals, UVs, colours or triangles, because those are
 * checked against the current vertex count and refused with a logged error when they don't fit.
 */
#include "platform/render/Mesh.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace engine {

Mesh::Mesh(std::string name) : Object(std::move(name)) {}

std::shared_ptr<Mesh> Mesh::Deferred(std::string name, Maker make) {
    auto m = Create(std::move(name));
    m->make_ = std::move(make);
    return m;
}

void Mesh::Make() const {
    // The maker is taken out and cleared before it runs, so it runs at most once, even if it
    // touches this mesh or returns nothing; in that last case the mesh keeps what it had.
    Maker make = std::move(make_);
    make_ = nullptr;
    std::shared_ptr<Mesh> made = make ? make() : nullptr;
    if (!made) return;
    // The maker may itself return a deferred mesh, which has to be filled before its arrays are
    // taken. They are moved out, so the maker should hand over a mesh nobody else uses.
    made->Made();
    auto* self = const_cast<Mesh*>(this);
    self->vertices_ = std::move(made->vertices_);
    self->normals_ = std::move(made->normals_);
    self->uv_ = std::move(made->uv_);
    self->colors_ = std::move(made->colors_);
    self->indices_ = std::move(made->indices_);
    self->subMeshes_ = std::move(made->subMeshes_);
    self->bounds_ = made->bounds_;
    self->hasColors_ = made->hasColors_;
    self->Touch();
}

std::shared_ptr<Mesh> Mesh::Copy() const {
    // The copy does not receive the maker, so the contents must exist before they are copied.
    Made();
    auto m = Mesh::Create(name());
    m->vertices_ = vertices_;
    m->normals_ = normals_;
    m->uv_ = uv_;
    m->colors_ = colors_;
    m->indices_ = indices_;
    m->subMeshes_ = subMeshes_;
    m->bounds_ = bounds_;
    m->hasColors_ = hasColors_;
    return m;
}

void Mesh::SetVertices(std::vector<Vector3> v) {
    Made();
    vertices_ = std::move(v);
    const size_t n = vertices_.size();
    // Attributes survive only when the vertex count is unchanged, as when animating positions.
    if (normals_.size() != n) normals_.clear();
    if (uv_.size() != n) uv_.clear();
    if (colors_.size() != n) colors_.clear();
    // Triangles that point past the new end would read outside the buffers.
    bool stale = std::any_of(indices_.begin(), indices_.end(),
                             [&](int i) { return i < 0 || static_cast<size_t>(i) >= n; });
    // One bad index drops the triangles of every sub-mesh, though the number of sub-meshes stays.
    // Going from 4 vertices to 3 does this if any triangle uses index 3; growing never does.
    if (stale) {
        indices_.clear();
        for (auto& s : subMeshes_) s = {};
    }
    RecalculateBounds();
    Touch();
}

namespace {
template <class T>
bool MatchesCount(const std::vector<T>& list, size_t count, const char* what, const std::string& mesh) {
    // An empty list is accepted and removes the attribute.
    if (list.empty() || list.size() == count) return true;
    Log::Error(std::string("Mesh.") + what + ": " + std::to_string(list.size()) + " entries for " +
               std::to_string(count) + " vertices on mesh \"" + mesh + "\"");
    return false;
}
}  // namespace

void Mesh::SetNormals(std::vector<Vector3> n) {
    Made();
    if (!MatchesCount(n, vertices_.size(), "normals", name())) return;
    normals_ = std::move(n);
    Touch();
}

void Mesh::SetUVs(std::vector<Vector2> uv) {
    Made();
    if (!MatchesCount(uv, vertices_.size(), "uv", name())) return;
    uv_ = std::move(uv);
    Touch();
}

void Mesh::SetColors(std::vector<Color> c) {
    Made();
    if (!MatchesCount(c, vertices_.size(), "colors", name())) return;
    colors_ = std::move(c);
    hasColors_ = !colors_.empty();
    Touch();
}

void Mesh::SetSubMeshCount(int n) {
    Made();
    n = std::max(1, n);
    // Ranges lie back to back in sub-mesh order, so cutting after the last one kept drops exactly
    // the rest. With ranges of 6, 3 and 12 indices and n = 2, the list shrinks to 6 + 3 = 9.
    if (n < subMeshCount()) {
        const SubMesh& keepEnd = subMeshes_[static_cast<size_t>(n - 1)];
        indices_.resize(static_cast<size_t>(keepEnd.firstIndex + keepEnd.indexCount));
    }
    int end = static_cast<int>(indices_.size());
    // Added sub-meshes are empty and start at the end of the list, which keeps the ranges
    // consecutive.
    subMeshes_.resize(static_cast<size_t>(n), SubMesh{end, 0});
    Touch();
}

// Replaces one sub-mesh's indices, leaving the others' triangles alone. Everything is checked
// before the first change, so a refused call leaves the mesh as it was. An empty list empties the
// sub-mesh.
void Mesh::SetTriangles(const std::vector<int>& triangles, int subMesh, bool calculateBounds) {
    Made();
    if (subMesh < 0) {
        Log::Error("Mesh.SetTriangles: negative sub-mesh index on mesh \"" + name() + "\"");
        return;
    }
    if (triangles.size() % 3 != 0) {
        Log::Error("Mesh.SetTriangles: the index count is not a multiple of three on mesh \"" + name() +
                   "\"");
        return;
    }
    const int n = vertexCount();
    for (int i : triangles)
        if (i < 0 || i >= n) {
            Log::Error("Mesh.SetTriangles: index " + std::to_string(i) + " is out of range (" +
                       std::to_string(n) + " vertices) on mesh \"" + name() + "\"");
            return;
        }
    // Any sub-meshes in between are created empty. This must precede taking the reference below,
    // since resizing can move the elements.
    if (subMesh >= subMeshCount()) SetSubMeshCount(subMesh + 1);
    SubMesh& s = subMeshes_[static_cast<size_t>(subMesh)];
    const int delta = static_cast<int>(triangles.size()) - s.indexCount;
    auto at = indices_.begin() + s.firstIndex;
    indices_.erase(at, at + s.indexCount);
    // The position is computed anew because erase invalidated the earlier iterator.
    indices_.insert(indices_.begin() + s.firstIndex, triangles.begin(), triangles.end());
    s.indexCount = static_cast<int>(triangles.size());
    // Later ranges shift by the size change: if sub-mesh 0 goes from 6 to 9 indices, delta is 3
    // and sub-mesh 1 starts at 9 instead of 6.
    for (size_t k = static_cast<size_t>(subMesh) + 1; k < subMeshes_.size(); ++k)
        subMeshes_[k].firstIndex += delta;
    if (calculateBounds) RecalculateBounds();
    Touch();
}

std::vector<int> Mesh::GetTriangles(int subMesh) const {
    Made();
    if (subMesh < 0 || subMesh >= subMeshCount()) return {};
    const SubMesh& s = subMeshes_[static_cast<size_t>(subMesh)];
    return {indices_.begin() + s.firstIndex, indices_.begin() + s.firstIndex + s.indexCount};
}

void Mesh::RecalculateBounds() {
    Made();
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the box of a mesh that
    // lies away from it.
    Vector3 mn = vertices_[0], mx = vertices_[0];
    for (const Vector3& v : vertices_) {
        mn = Vector3::Min(mn, v);
        mx = Vector3::Max(mx, v);
    }
    bounds_.SetMinMax(mn, mx);
}

void Mesh::RecalculateNormals() {
    Made();
    std::vector<Vector3> n(vertices_.size(), Vector3::zero());
    for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
        int a = indices_[t], b = indices_[t + 1], c = indices_[t + 2];
        // The cross product is left unnormalized: its length is twice the triangle's area, so
        // larger faces weigh more in the shared normal. Vertices at the same position but with
        // different indices are not joined, which keeps hard edges.
        Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        n[a] += face;
        n[b] += face;
        n[c] += face;
    }
    for (Vector3& v : n) v = v.normalized();
    normals_ = std::move(n);
    Touch();
}

void Mesh::Clear(bool keepVertexLayout) {
    Made();
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    indices_.clear();
    if (keepVertexLayout) {
        // Keeping the layout retains the sub-mesh count and the hasColors_ flag; otherwise the
        // mesh returns to one empty sub-mesh without colours.
        for (auto& s : subMeshes_) s = {};
    } else {
        subMeshes_.assign(1, SubMesh{});
        hasColors_ = false;
    }
    bounds_ = Bounds();
    Touch();
}

}  // namespace engine
