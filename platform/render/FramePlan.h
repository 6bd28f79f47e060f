#pragma once
// One frame's drawing, decided once and shared by both backends: the GL backend draws exactly
// these batches, the null backend only counts them. Copies of one mesh with materials that draw
// alike (same shading, texture, blend, faces and queue: instances that differ only in "_Color"
// included) become one instanced batch; transparent things are sorted back to front and only
// neighbours that match are merged.
//
// Order of a frame: background, opaque meshes (terrains among them), transparent meshes, sprites,
// particle systems, trails, the interface's draw list (and, on GL, Dear ImGui on top).

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace engine {

class UiAtlas;
class UiDrawList;

struct FrameStats {
    int drawCalls = 0;
    int triangles = 0;
    int instances = 0;
};

// Per-instance data as the GL backend uploads it: column-major model matrix, colour, and the
// rectangle of texture space the mesh's 0..1 coordinates map to.
struct InstanceData {
    float model[16];
    float color[4];
    float uvRect[4];
};

struct MeshBatch {
    std::shared_ptr<Mesh> mesh;
    int subMesh = 0;
    std::shared_ptr<Material> material;   // the first of the batch: its shading, texture and blend
    std::shared_ptr<Texture> texture;     // none: plain colour
    BlendMode blend = BlendMode::Opaque;  // the material's, or Alpha for a faded opaque mesh
    bool lit = false;
    bool cull = true;
    uint32_t firstInstance = 0;
    uint32_t instanceCount = 0;
};

// Geometry made on the CPU each frame (trail ribbons), drawn in world space.
struct DynamicVertex {
    float position[3];
    float uv[2];
    float color[4];
};
struct DynamicBatch {
    std::shared_ptr<Material> material;
    std::shared_ptr<Texture> texture;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct FramePlan {
    // ---- view
    bool hasCamera = false;
    Matrix4x4 view, projection;
    Vector3 cameraPosition;
    bool clearColor = true;
    Color clear{0, 0, 0, 1};

    // ---- backdrop
    bool hasBackground = false;
    Color backgroundTop, backgroundBottom, backgroundTint{1, 1, 1, 1};
    std::shared_ptr<Texture> backgroundTexture;
    Rect backgroundUv{0, 0, 1, 1};  // the sprite's rectangle in texture space
    float backgroundAspect = 0;     // the sprite's width over height in pixels (0: no picture)

    // ---- world
    std::vector<InstanceData> instances;
    std::vector<MeshBatch> opaque, transparent, sprites, particles;
    std::vector<DynamicVertex> dynamicVertices;
    std::vector<uint32_t> dynamicIndices;
    std::vector<DynamicBatch> trails;

    // ---- interface
    const UiDrawList* ui = nullptr;
    const UiAtlas* uiAtlas = nullptr;  // the pages the interface's commands draw from

    FrameStats stats;

    void Clear();
};

}  // namespace engine
