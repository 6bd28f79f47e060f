#pragma once
// Turns the render register's contents into a FramePlan: culls what the main camera cannot see,
// groups copies into instanced batches, sorts what blends, builds trail ribbons and counts the
// frame. Both backends use it, so the null backend's counts are the GL backend's.

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/FramePlan.h"

namespace engine {

class ParticleSystem;
class RenderWorld;
class Camera;

class FrameBuilder {
public:
    FrameBuilder();
    // Fills `plan` (cleared first; its storage is reused) for `camera` (none: only the interface).
    void Build(RenderWorld& world, const Camera* camera, const UiDrawList* ui, FramePlan& plan);
    // Keeps the plan's world as it is and gives it this frame's interface.
    void Reuse(const UiDrawList* ui, FramePlan& plan) const;

private:
    struct Key {
        const Mesh* mesh;
        int subMesh;
        const Texture* texture;
        Shading shading;
        BlendMode blend;
        bool doubleSided;
        int queue;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Pending {
        uint32_t batch;
        InstanceData data;
        float depth;
    };

    void CollectMeshes(RenderWorld& world, FramePlan& plan);
    void CollectSprites(RenderWorld& world, FramePlan& plan);
    void CollectParticles(RenderWorld& world, FramePlan& plan);
    // The system's particles as camera-facing instances, appended to the plan's.
    void AddParticles(const ParticleSystem& system, const Color& tint, FramePlan& plan);
    void CollectTrails(RenderWorld& world, FramePlan& plan);
    void AddMeshInstance(const std::shared_ptr<Mesh>& mesh, int subMesh,
                         const std::shared_ptr<Material>& material, const Matrix4x4& model,
                         const Color& color, float depth, float alpha = 1);
    void FlushOpaque(FramePlan& plan);
    void FlushSorted(std::vector<Pending>& items, std::vector<MeshBatch>& proto, std::vector<MeshBatch>& out,
                     FramePlan& plan);
    bool Visible(const Bounds& b) const;
    void Count(FramePlan& plan) const;

    // Frame state.
    float planes_[6][4] = {};
    Vector3 camPos_, camForward_, camRight_, camUp_;
    int cullingMask_ = ~0;
    std::unordered_map<Key, uint32_t, KeyHash> opaqueIndex_;
    Key lastKey_{};
    uint32_t lastIndex_ = 0;
    bool hasLastKey_ = false;
    std::vector<MeshBatch> opaqueBatches_;
    std::vector<std::vector<InstanceData>> opaqueInstances_;
    std::vector<std::vector<float>> opaqueDepths_;  // each instance's distance along the view
    std::vector<uint32_t> sortScratch_;
    std::vector<Pending> transparentItems_;
    std::vector<MeshBatch> transparentProto_;
    std::shared_ptr<Mesh> spriteQuad_, billboardQuad_;
};

}  // namespace engine
