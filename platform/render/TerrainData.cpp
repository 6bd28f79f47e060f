/*
 * Stores the normalised samples in one array, row after row along x, and scales them by the
 * field's size when they are read. Single-point reads clamp their indices to the grid, while
 * writes outside it are dropped. Changes to the resolution, samples or size advance the version,
 * which lets a mesh built from the field notice that it is stale.
 */
#include "platform/render/TerrainData.h"

#include <algorithm>
#include <cmath>

namespace engine {

TerrainData::TerrainData() : Object("TerrainData") {
    heights_.assign(static_cast<size_t>(resolution_) * resolution_, 0.0f);
}

void TerrainData::SetHeightmapResolution(int r) {
    // The minimum of 2 leaves at least one cell, so the divisions by resolution - 1 never meet
    // zero.
    resolution_ = std::clamp(r, 2, 4097);
    heights_.assign(static_cast<size_t>(resolution_) * resolution_, 0.0f);
    ++version_;
}

Vector3 TerrainData::heightmapScale() const {
    // 33 samples span 32 cells, so a 1000 unit side has cells of 31.25.
    float cells = static_cast<float>(resolution_ - 1);
    return {size_.x / cells, size_.y, size_.z / cells};
}

float TerrainData::GetNormalizedHeight(int x, int z) const {
    x = std::clamp(x, 0, resolution_ - 1);
    z = std::clamp(z, 0, resolution_ - 1);
    return heights_[static_cast<size_t>(z) * resolution_ + x];
}

float TerrainData::GetHeight(int x, int z) const {
    return GetNormalizedHeight(x, z) * size_.y;
}

float TerrainData::GetInterpolatedHeight(float u, float v) const {
    float gx = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(resolution_ - 1);
    float gz = std::clamp(v, 0.0f, 1.0f) * static_cast<float>(resolution_ - 1);
    int x0 = static_cast<int>(std::floor(gx)), z0 = static_cast<int>(std::floor(gz));
    float fx = gx - static_cast<float>(x0), fz = gz - static_cast<float>(z0);
    // On the far edge x0 is already the last sample and x0 + 1 lies past it; GetHeight clamps that
    // index, and fx is 0 there anyway.
    float h00 = GetHeight(x0, z0), h10 = GetHeight(x0 + 1, z0);
    float h01 = GetHeight(x0, z0 + 1), h11 = GetHeight(x0 + 1, z0 + 1);
    return (h00 * (1 - fx) + h10 * fx) * (1 - fz) + (h01 * (1 - fx) + h11 * fx) * fz;
}

void TerrainData::SetHeights(int xBase, int zBase, int width, int depth,
                             const std::vector<float>& normalized) {
    if (width <= 0 || depth <= 0) return;
    for (int dz = 0; dz < depth; ++dz)
        for (int dx = 0; dx < width; ++dx) {
            // The source index counts dropped samples too, so the rest stay aligned: with xBase -1
            // the first column is skipped and the second lands at x = 0. If the list is too short,
            // the remaining points keep their heights.
            size_t i = static_cast<size_t>(dz) * width + dx;
            if (i >= normalized.size()) break;
            int x = xBase + dx, z = zBase + dz;
            if (x < 0 || z < 0 || x >= resolution_ || z >= resolution_) continue;
            heights_[static_cast<size_t>(z) * resolution_ + x] = normalized[i];
        }
    ++version_;
}

void TerrainData::SetHeight(int x, int z, float normalized) {
    if (x < 0 || z < 0 || x >= resolution_ || z >= resolution_) return;
    heights_[static_cast<size_t>(z) * resolution_ + x] = normalized;
    ++version_;
}

Bounds TerrainData::bounds() const {
    // The grid has at least 2 x 2 samples, so both iterators can be dereferenced.
    auto [lo, hi] = std::minmax_element(heights_.begin(), heights_.end());
    Bounds b;
    b.SetMinMax({0, *lo * size_.y, 0}, {size_.x, *hi * size_.y, size_.z});
    return b;
}

}  // namespace engine
