/*
 * Checks how the main camera is picked and how a camera converts between world, viewport and
 * screen points. No renderer is installed: an engine and the screen size are all the conversions
 * need. Screen points carry the distance along the view in z, which is what lets them be turned
 * back into world points.
 */
#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

using namespace engine;

namespace {

TEST(RenderCameraTest, MainIsTheFirstActiveEnabledCamera) {
    Engine engine;
    EXPECT_EQ(Camera::main(), nullptr);
    SceneObject* a = SceneObject::Create("a");
    auto* ca = a->AddComponent<Camera>();
    auto* cb = SceneObject::Create("b")->AddComponent<Camera>();
    // Both cameras qualify, and the one added first wins.
    EXPECT_EQ(Camera::main(), ca);
    a->SetActive(false);
    // Camera::main() follows the current state: an inactive object's camera is passed over, and so
    // is a disabled one below.
    EXPECT_EQ(Camera::main(), cb);
    cb->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(RenderCameraTest, WorldAndScreenPointsRoundTrip) {
    Engine engine;
    SceneObject* o = SceneObject::Create("cam");
    o->transform().SetPosition({1, 2, -10});
    o->transform().SetLocalEulerAngles({15, 20, 0});
    auto* cam = o->AddComponent<Camera>();
    EXPECT_FLOAT_EQ(cam->aspect(), 1080.0f / 1920.0f);

    // A point on the view axis, so it must land in the middle of the 1080 by 1920 screen with its
    // distance, 7, as z.
    Vector3 ahead = o->transform().position() + o->transform().forward() * 7;
    Vector3 s = cam->WorldToScreenPoint(ahead);
    EXPECT_NEAR(s.x, 540, 1e-2);
    EXPECT_NEAR(s.y, 960, 1e-2);
    EXPECT_NEAR(s.z, 7, 1e-4);

    // x grows to the camera's right and y upward on the screen.
    Vector3 right = cam->WorldToScreenPoint(ahead + o->transform().right());
    Vector3 up = cam->WorldToScreenPoint(ahead + o->transform().up());
    EXPECT_GT(right.x, s.x);
    EXPECT_GT(up.y, s.y);

    // The points differ in pixel and in depth, and the camera is moved and turned, so a mistake in
    // either direction would show.
    for (Vector3 p : {Vector3{100, 1800, 3}, Vector3{1000, 20, 12}, Vector3{540, 960, 0.5f}}) {
        Vector3 w = cam->ScreenToWorldPoint(p);
        EXPECT_TRUE(Vector3::Approximately(cam->WorldToScreenPoint(w), p, 2e-2f)) << p.ToString();
    }
    // The top of the view at distance d is d tan(fov / 2) above the axis.
    Vector3 top = cam->ViewportToWorldPoint({0.5f, 1, 4});
    // With the default field of view of 60 degrees that is 4 * tan(30°), about 2.31.
    EXPECT_NEAR(Vector3::Distance(top, o->transform().position() + o->transform().forward() * 4),
                4 * std::tan(30 * 3.14159265f / 180), 1e-4);
}

TEST(RenderCameraTest, TheAspectFollowsTheScreenSize) {
    Engine engine;
    auto* cam = SceneObject::Create("cam")->AddComponent<Camera>();
    Screen::SetSize(1080, 2400);
    // 1080 / 2400: the camera was made before the size changed, so the aspect is not fixed at
    // creation.
    EXPECT_FLOAT_EQ(cam->aspect(), 0.45f);
    EXPECT_EQ(cam->pixelHeight(), 2400);
    cam->fieldOfView = 69;
    Matrix4x4 p = cam->projectionMatrix();
    // The vertical scale comes from half the field of view alone, about 1.455 for 34.5 degrees;
    // the aspect has no part in it.
    EXPECT_NEAR(p(1, 1), 1.0f / std::tan(34.5f * 3.14159265f / 180), 1e-4);
}

}  // namespace
