#pragma once
// The triangles of height-field terrains under a decal's box, as lazy sequences. A terrain's grid
// space has grid point (x, z) at (x, height, z); the grid-to-world matrix scales x and z by the
// cell size and moves to the terrain's position. Only the cells under the box are visited, each
// as two triangles, read from the height data one at a time.

#include <span>

#include "decals/LazySequence.h"
#include "decals/Vector3Manager.h"
#include "platform/math/Bounds.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/Terrain.h"
#include "platform/render/TerrainData.h"

namespace spindle {

// A grid point (column x, row z) of a terrain.
struct TerrainGridPoint {
    int x = 0, z = 0;
    constexpr bool operator==(const TerrainGridPoint&) const = default;
};

class TerrainManage {
public:
    // The cells from vec1 to vec2 (inclusive), row by row, two triangles each, in grid space.
    class GridGen {
    public:
        GridGen() = default;
        GridGen(const engine::TerrainData* ter, TerrainGridPoint vec1, TerrainGridPoint vec2)
            : ter_(ter), from_(vec1), to_(vec2), x_(vec1.x), z_(vec1.z) {}
        bool Next(Vector3Manager& out);

    private:
        const engine::TerrainData* ter_ = nullptr;
        TerrainGridPoint from_, to_;
        int x_ = 0, z_ = 0;
        bool second_ = false;  // the cell's first triangle has been given
        engine::Vector3 p00_, p10_, p01_, p11_;
    };
    // One terrain's triangles under a world box, in decal space; set up at the first step.
    class TerrainGen {
    public:
        TerrainGen() = default;
        TerrainGen(const engine::Terrain* ter, const engine::Bounds& bnds, const engine::Matrix4x4& decMatrix)
            : ter_(ter), bnds_(bnds), dec_(decMatrix) {}
        bool Next(Vector3Manager& out);

    private:
        const engine::Terrain* ter_ = nullptr;
        engine::Bounds bnds_;
        engine::Matrix4x4 dec_, m_;
        bool started_ = false;
        GridGen grid_;
    };
    class TerrainsGen {
    public:
        TerrainsGen(std::span<engine::Terrain* const> terrains, const engine::Bounds& bnds,
                    const engine::Matrix4x4& decMatrix)
            : terrains_(terrains), bnds_(bnds), dec_(decMatrix) {}
        bool Next(Vector3Manager& out);

    private:
        std::span<engine::Terrain* const> terrains_;
        engine::Bounds bnds_;
        engine::Matrix4x4 dec_;
        size_t next_ = 0;
        bool active_ = false;
        TerrainGen current_;
    };

    using GridTriangles = LazySequence<GridGen, Vector3Manager>;
    using TerrainTriangles = LazySequence<TerrainGen, Vector3Manager>;
    using TerrainsTriangles = LazySequence<TerrainsGen, Vector3Manager>;

    // Every terrain's triangles under `bnds`, in list order; `terrains` must outlive the reading.
    static TerrainsTriangles GetVector3Managers(std::span<engine::Terrain* const> terrains,
                                                const engine::Bounds& bnds,
                                                const engine::Matrix4x4& decMatrix) {
        return TerrainsTriangles(TerrainsGen(terrains, bnds, decMatrix));
    }
    static TerrainTriangles GetVector3Managers(const engine::Terrain& ter, const engine::Bounds& bnds,
                                               const engine::Matrix4x4& decMatrix) {
        return TerrainTriangles(TerrainGen(&ter, bnds, decMatrix));
    }
    // Cell (x, z) gives (p00, p01, p11) then (p00, p11, p10), pxz = grid point (x + px, z + pz).
    static GridTriangles GetVector3Managers(const engine::TerrainData& ter, TerrainGridPoint vec1,
                                            TerrainGridPoint vec2) {
        return GridTriangles(GridGen(&ter, vec1, vec2));
    }

    // (x, height at (x, z), z). The height lookup clamps to the grid's edge, so the cell loop may
    // read one line past the last one.
    static engine::Vector3 GetVertex(const engine::TerrainData& ter, int x, int z) {
        return {static_cast<float>(x), ter.GetHeight(x, z), static_cast<float>(z)};
    }
    // Translation to the terrain's world position, scale (cell width, 1, cell depth).
    static engine::Matrix4x4 GetLocalToWorldMatrix(const engine::Terrain& ter);
    // The box from mat applied to the minimum corner to mat applied to the maximum corner.
    static engine::Bounds Transform(const engine::Matrix4x4& mat, const engine::Bounds& bnds);
    static Vector3Manager Transform(const engine::Matrix4x4& mat, const Vector3Manager& triAng) {
        return {mat.MultiplyPoint(triAng.vec1()), mat.MultiplyPoint(triAng.vec2()),
                mat.MultiplyPoint(triAng.vec3())};
    }
    // The cells under a grid-space box: its corners rounded down and up, then held to the grid
    // (min at least 0, max at most resolution - 1). A box beside the grid gives min > max.
    static void GetMinMax(const engine::Bounds& bnds, const engine::TerrainData& ter, TerrainGridPoint& min,
                          TerrainGridPoint& max);
};

}  // namespace spindle
