#pragma once
// Draws the mesh of the object's mesh holder, sub-mesh i with material i. Every live mesh
// renderer is listed in creation order (All()), the order the decal projector scans them in.

#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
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

    // For an object that can be seen from one side only, the rest of it covered by what stands
    // beside it (which the game knows of: a floor's top under the floor above, say): it is not
    // drawn while the camera, seen from the object's origin, lies more than 90 degrees plus
    // `spreadDegrees` away from `localDirection` carried into the world with the object. Copies
    // keep it; ShowFromEverySide() ends it.
    void ShowOnlyToward(const Vector3& localDirection, float spreadDegrees);
    void ShowFromEverySide() { toward_ = Vector3::zero(); }
    // Whether the camera at `eye` stands behind the side shown, for the object at `model`.
    bool HiddenFrom(const Vector3& eye, const Matrix4x4& model) const;

protected:
    Kind kind() const override { return Kind::Mesh; }

private:
    mutable Ref<MeshFilter> filter_;
    Vector3 toward_;       // zero: seen from every side
    float leastCos_ = -1;  // the cosine of the widest angle from toward_ still shown
};

// The box around `local` carried through `m` (each axis of the result is the sum of the absolute
// matrix entries times the extents, so it holds for any rotation and scale).
Bounds TransformBounds(const Bounds& local, const Matrix4x4& m);

}  // namespace engine
