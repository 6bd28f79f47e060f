/*
 * Finds the mesh shared by the object's mesh holder and derives its boxes from it, local or
 * carried into the world by TransformBounds. Queries about the mesh go through meshFilter(), which
 * remembers the holder it found. The side test needs no mesh: ShowOnlyToward stores a direction
 * and a cosine, and HiddenFrom checks a camera position against them.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/math/Mathf.h"
#include "platform/render/RenderWorld.h"

namespace engine {

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : ComponentT(other), filter_(other.filter_), toward_(other.toward_), leastCos_(other.leastCos_) {}

void MeshRenderer::ShowOnlyToward(const Vector3& localDirection, float spreadDegrees) {
    toward_ = localDirection;
    // The cosine of 90 degrees plus the spread is minus the sine of the spread: 30 degrees gives
    // -0.5, the cosine of 120.
    leastCos_ = -std::sin(std::clamp(spreadDegrees, 0.0f, 90.0f) * Mathf::Deg2Rad);
}

bool MeshRenderer::HiddenFrom(const Vector3& eye, const Matrix4x4& model) const {
    if (toward_ == Vector3::zero()) return false;
    const Vector3 toward = model.MultiplyVector(toward_);
    const Vector3 toEye = eye - model.MultiplyPoint3x4(Vector3::zero());
    const float lengths = toward.magnitude() * toEye.magnitude();
    // Scaling the limit by both lengths avoids normalising. A zero length, as with the eye exactly
    // at the object's origin, gives no angle to judge, so the object stays shown.
    return lengths > 0 && Vector3::Dot(toward, toEye) < leastCos_ * lengths;
}

const std::vector<MeshRenderer*>& MeshRenderer::All() {
    return RenderWorld::Of(Engine::Current()).meshRenderers();
}

MeshFilter* MeshRenderer::meshFilter() const {
    // The remembered holder counts only while it sits on this same object; otherwise it is looked
    // up again.
    if (MeshFilter* f = filter_.get(); f && f->sceneObject() == sceneObject()) return f;
    MeshFilter* f = sceneObject() ? GetComponent<MeshFilter>() : nullptr;
    filter_ = f;
    return f;
}

std::shared_ptr<Mesh> MeshRenderer::mesh() const {
    MeshFilter* f = meshFilter();
    return f ? f->sharedMesh() : nullptr;
}

Bounds MeshRenderer::localBounds() const {
    const MeshFilter* f = meshFilter();
    const Mesh* m = f ? f->sharedMeshPointer() : nullptr;
    return m ? m->bounds() : Bounds();
}

Bounds MeshRenderer::bounds() const {
    const MeshFilter* f = meshFilter();
    const Mesh* m = f ? f->sharedMeshPointer() : nullptr;
    if (!m) return Bounds(transform().position(), Vector3::zero());
    return TransformBounds(m->bounds(), transform().localToWorldMatrix());
}

Bounds TransformBounds(const Bounds& local, const Matrix4x4& m) {
    Vector3 c = m.MultiplyPoint3x4(local.center);
    Vector3 e;
    // A box with extents (1, 1, 1) turned 45 degrees about y gets x and z extents of about 1.41.
    for (int r = 0; r < 3; ++r)
        e[r] = std::fabs(m(r, 0)) * local.extents.x + std::fabs(m(r, 1)) * local.extents.y +
               std::fabs(m(r, 2)) * local.extents.z;
    Bounds b;
    b.center = c;
    b.extents = e;
    return b;
}

}  // namespace engine
