#pragma once
// A height field: a square grid of heightmapResolution x heightmapResolution samples spread over
// `size` (x and z in world units; y is the height of a sample of 1). Samples are stored normalised
// (0..1); GetHeight answers in world units and clamps its grid point to the edge, so a lookup one
// line past the last one reads the last line.

#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Bounds.h"

namespace engine {

class TerrainData : public Object {
public:
    TerrainData();
    static std::shared_ptr<TerrainData> Create() { return std::make_shared<TerrainData>(); }

    int heightmapResolution() const { return resolution_; }
    // Between 2 and 4097; the heights are reset to 0.
    void SetHeightmapResolution(int r);

    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& s) {
        size_ = s;
        ++version_;
    }
    // World size of one grid cell: (size.x / (resolution - 1), size.y, size.z / (resolution - 1)).
    Vector3 heightmapScale() const;

    // World height of grid point (x, z), each index clamped to 0 .. resolution - 1.
    float GetHeight(int x, int z) const;
    // Normalised height of grid point (x, z), clamped likewise.
    float GetNormalizedHeight(int x, int z) const;
    // Bilinear world height at normalised position (u, v) across the grid, clamped to 0..1.
    float GetInterpolatedHeight(float u, float v) const;

    // All samples, normalised, row by row along x, rows in order of z.
    const std::vector<float>& heights() const { return heights_; }
    // A block of `width` x `depth` normalised samples starting at grid point (xBase, zBase), rows
    // along x; samples falling outside the grid are dropped.
    void SetHeights(int xBase, int zBase, int width, int depth, const std::vector<float>& normalized);
    void SetHeight(int x, int z, float normalized);

    // The local box of the field: x and z from 0 to size, y over the heights present.
    Bounds bounds() const;
    uint64_t version() const { return version_; }

private:
    int resolution_ = 33;
    Vector3 size_{1000, 600, 1000};
    std::vector<float> heights_;
    uint64_t version_ = 1;
};

}  // namespace engine
