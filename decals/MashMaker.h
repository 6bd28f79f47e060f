#pragma once
// Collects the clipped pieces of a decal build as one indexed triangle list, welding points that
// lie closer than 1% of the box, and writes the result into a mesh with smooth normals, texture
// coordinates projected along the box's z axis, and positions pushed a little off the surfaces.
// One builder serves every build: Clear keeps the lists' storage.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "platform/render/Mesh.h"

namespace spindle {

// How the weld finds an earlier point: the plain scan over every point so far, or a grid of
// cells over decal space. Both give the same answer, the lowest index within the weld distance.
enum class WeldSearch { Grid, Linear };

class MashMaker {
public:
    // Points closer than this (decal-space units, 1% of the box) become one vertex.
    static constexpr float kWeldDistance = 0.01f;

    explicit MashMaker(WeldSearch search = WeldSearch::Grid);

    // Empties both lists; their storage stays for the next build.
    void Clear();
    // A convex polygon as a fan of triangles around its first point. Its first point is welded
    // in even when there are fewer than three, so such a piece leaves a vertex and no triangle.
    void AddPolygon(std::span<const engine::Vector3> poly);
    // Writes the collected geometry into `mesh` (emptied first, keeping its vertex layout), or
    // into a new mesh named "Decal" when there is none, and returns it. `rec` is the sprite's
    // area in 0..1 texture coordinates; `offSide` how far points move along their normals.
    std::shared_ptr<engine::Mesh> ToMesh(std::shared_ptr<engine::Mesh> mesh, const engine::Rect& rec,
                                         float offSide);

    const std::vector<engine::Vector3>& weldedVertices() const { return vertices; }
    const std::vector<int>& triangleIndices() const { return indices; }
    WeldSearch weldSearch() const { return search_; }

    // The weld test: a squared distance below kWeldDistance squared.
    static bool WithinWeld(const engine::Vector3& a, const engine::Vector3& b) {
        return (a - b).sqrMagnitude() < kWeldDistance * kWeldDistance;
    }

private:
    void ToMesh_(engine::Mesh& mesh, const engine::Rect& rec, float offSide);
    int AddVertex_(const engine::Vector3& p);
    // The lowest index whose point lies within the weld distance of p, or -1.
    int FindVertex(const engine::Vector3& p) const;
    int FindVertexLinear(const engine::Vector3& p) const;
    static std::vector<engine::Vector3> GetNormals(std::span<const engine::Vector3> pts,
                                                   std::span<const int> tris);
    static engine::Vector3 GetNormal(const engine::Vector3& v1, const engine::Vector3& v2,
                                     const engine::Vector3& v3);
    static std::vector<engine::Vector2> GetUVs(std::span<const engine::Vector3> pts, const engine::Rect& rec);
    static engine::Vector2 GetUVs(const engine::Vector3& p, const engine::Rect& rec);
    static void Push(std::span<engine::Vector3> pts, std::span<const engine::Vector3> normals, float offSide);

    // A grid of cells of 0.1 over the box, each listing its points in index order; points well
    // beyond the box fall into the outermost cells (the clamp is monotone, so it keeps neighbours next
    // to each other). A point within the weld distance of p lies in one of the (at most 2 x 2 x 2)
    // cells that the cube of half-size 0.0101 around p touches: 0.0101 covers the rounding of the
    // distance test and the cell arithmetic, so no neighbour is ever missed and the lowest index
    // among the candidates is exactly the plain scan's answer.
    class WeldGrid {
    public:
        WeldGrid();
        void Clear();
        // Adds all.back() (index all.size() - 1).
        void Insert(const std::vector<engine::Vector3>& all);
        int Find(const engine::Vector3& p, const std::vector<engine::Vector3>& all) const;

    private:
        static constexpr int kSide = 15;  // -0.65..0.65 in 13 cells, and one beyond on each side
        struct Cell {
            int head = -1, tail = -1;
            uint32_t gen = 0;  // in use when its generation is the grid's
        };
        static int Index(float v);
        static size_t At(int x, int y, int z) { return (static_cast<size_t>(x) * kSide + y) * kSide + z; }

        std::vector<Cell> cells_;
        std::vector<int> next_;  // next point of the same cell, in index order; -1 at the end
        uint32_t gen_ = 1;
    };

    std::vector<engine::Vector3> vertices;
    std::vector<int> indices;
    WeldSearch search_;
    WeldGrid grid_;
};

}  // namespace spindle
