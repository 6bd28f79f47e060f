/*
 * Registers cameras with the RenderWorld and converts points between world, viewport and screen.
 * WorldToViewportPoint goes through the view and projection matrices, while ViewportToWorldPoint
 * goes back by trigonometry on the same settings; the screen versions only multiply or divide by
 * the pixel size. Both directions have to clamp the field of view alike, or a round trip would not
 * return to its start.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/math/Mathf.h"
#include "platform/render/RenderWorld.h"

namespace engine {

// world_ and liveSlot_ keep their defaults, so a copy does not pass for registered before its own
// OnCreate runs.
Camera::Camera(const Camera& other)
    : ComponentT(other),
      fieldOfView(other.fieldOfView),
      nearClipPlane(other.nearClipPlane),
      farClipPlane(other.farClipPlane),
      orthographic(other.orthographic),
      orthographicSize(other.orthographicSize),
      backgroundColor(other.backgroundColor),
      clearFlags(other.clearFlags),
      cullingMask(other.cullingMask),
      aspect_(other.aspect_) {}

Camera::~Camera() {
    if (world_) world_->Remove(this);
}

void Camera::OnCreate() {
    world_ = &RenderWorld::Of(Engine::Current());
    world_->Add(this);
}

Camera* Camera::main() {
    RenderWorld* w = RenderWorld::Current();
    if (!w) return nullptr;
    for (Camera* c : w->cameras())
        if (c && c->isActiveAndEnabled()) return c;
    return nullptr;
}

int Camera::pixelWidth() const {
    return Engine::TryCurrent() ? Screen::width() : 1080;
}
int Camera::pixelHeight() const {
    return Engine::TryCurrent() ? Screen::height() : 1920;
}

float Camera::aspect() const {
    if (aspect_ > 0) return aspect_;
    int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    Matrix4x4 cameraToWorld = Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one());
    // The object looks along +z but view space looks down -z, so z is flipped after the inverse: a
    // point 10 units ahead gets z = -10.
    return Matrix4x4::Scale({1, 1, -1}) * cameraToWorld.inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    // Far is pushed past near to keep a depth range: near 0.3 with far 0 gives far 0.301.
    float n = std::max(1e-4f, nearClipPlane), f = std::max(n + 1e-3f, farClipPlane);
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, n, f);
    }
    return Matrix4x4::Perspective(Mathf::Clamp(fieldOfView, 1e-2f, 179.0f), aspect(), n, f);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    Vector3 ndc = projectionMatrix().MultiplyPoint(view);
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& vp) const {
    float nx = vp.x * 2 - 1, ny = vp.y * 2 - 1;
    Vector3 local;
    if (orthographic) {
        local = {nx * orthographicSize * aspect(), ny * orthographicSize, vp.z};
    } else {
        // At 60 degrees t is about 0.577, so the top edge at depth 10 lies about 5.77 above the
        // view axis.
        float t = std::tan(Mathf::Clamp(fieldOfView, 1e-2f, 179.0f) * 0.5f * Mathf::Deg2Rad);
        local = {nx * t * aspect() * vp.z, ny * t * vp.z, vp.z};
    }
    return transform().position() + transform().rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const {
    return ViewportToWorldPoint(
        {s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z});
}

Vector3 Camera::ScreenPointToDirection(float x, float y) const {
    if (orthographic) return transform().forward();
    // Depth 1 is arbitrary: any positive depth on the same pixel gives the same direction once
    // normalized.
    return (ScreenToWorldPoint({x, y, 1}) - transform().position()).normalized();
}

}  // namespace engine
