#pragma once
// A perspective (or orthographic) view of the world. It looks along its object's forward axis
// (+z) with its up axis up, onto the logical screen (Screen::width x Screen::height pixels, origin
// at the bottom left). The renderer draws through the main camera: the first active, enabled
// camera placed in the scene.

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"

namespace engine {

class RenderWorld;
template <class T>
class LiveList;

class Camera : public ComponentT<Camera> {
public:
    enum class ClearFlags { SolidColor, DepthOnly };

    Camera() = default;
    Camera(const Camera& other);
    ~Camera() override;

    static Camera* main();

    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view's height, in world units
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    ClearFlags clearFlags = ClearFlags::SolidColor;
    // Layers this camera draws (bit n for layer n).
    int cullingMask = ~0;

    // Width over height: the screen's, unless set (0 = follow the screen).
    float aspect() const;
    void SetAspect(float a) { aspect_ = a; }
    int pixelWidth() const;
    int pixelHeight() const;

    // World to the camera's view space in the GL convention (the camera looks down -z there).
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;
    Matrix4x4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    // x, y in screen pixels (bottom-left origin); z the distance in front of the camera.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // x, y in 0..1 across the view; z the distance in front of the camera.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    // The world point at screen pixel (x, y) and distance z in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    // Unit direction from the camera through screen pixel (x, y).
    Vector3 ScreenPointToDirection(float x, float y) const;

    void OnCreate() override;

private:
    template <class T>
    friend class LiveList;
    float aspect_ = 0;
    RenderWorld* world_ = nullptr;
    int liveSlot_ = -1;
};

}  // namespace engine
