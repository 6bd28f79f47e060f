#pragma once
// Draws the mesh of the object's mesh holder, sub-mesh i with material i. Every live mesh
// renderer is listed in creation order (All()), the order the decal projector scans them in.

#include <vector>

#include "platform/core/Object.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"

namespace engine {

class MeshRenderer : public ComponentT<MeshRenderer, Renderer> {
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& other);

    // Every live mesh renderer of the running engine, in creation order, inactive ones included
    // (check isVisible() or the object's activeInHierarchy()).
    static const std::vector<MeshRenderer*>& All();

    // The mesh holder on the same object, or none.
    MeshFilter* meshFilter() const;
    // The mesh drawn, or none.
    std::shared_ptr<Mesh> mesh() const;

    // The mesh's bounds carried to world space (the box around the turned box).
    Bounds bounds() const override;
    // The mesh's own bounds, in the object's space.
    Bounds localBounds() const;

protected:
    Kind kind() const override { return Kind::Mesh; }

private:
    mutable Ref<MeshFilter> filter_;
};

// The box around `local` carried through `m` (each axis of the result is the sum of the absolute
// matrix entries times the extents, so it holds for any rotation and scale).
Bounds TransformBounds(const Bounds& local, const Matrix4x4& m);

}  // namespace engine
