// Smashed parts flying between the camera and the ball fade out of the way, and only those: the
// quick look that lets most parts pass must never let one through that the part's own world box
// puts in the way. A headless run that shows nothing leaves the parts as they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gameplay/BallSightManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSystem.h"

namespace {

using namespace engine;

// Whether the segment from `a` to `b` passes through the box.
bool Crosses(const Bounds& box, const Vector3& a, const Vector3& b) {
    float t0 = 0, t1 = 1;
    const Vector3 lo = box.min(), hi = box.max();
    for (int k = 0; k < 3; ++k) {
        const float d = b[k] - a[k];
        if (std::fabs(d) < 1e-6f) {
            if (a[k] < lo[k] || a[k] > hi[k]) return false;
            continue;
        }
        float e0 = (lo[k] - a[k]) / d, e1 = (hi[k] - a[k]) / d;
        if (e0 > e1) std::swap(e0, e1);
        t0 = std::max(t0, e0), t1 = std::min(t1, e1);
        if (t0 > t1) return false;
    }
    return true;
}

struct SightWorld {
    Engine engine;
    SceneObject* ball = SceneObject::Create("Ball");
    SceneObject* tower = SceneObject::Create("Tower");
    spindle::BallSightManager* sight = nullptr;
    std::vector<MeshRenderer*> parts;

    SightWorld() {
        SceneObject* cam = SceneObject::Create("Camera");
        cam->transform().SetPosition({0, 3, -4});
        cam->AddComponent<Camera>();
        sight = cam->AddComponent<spindle::BallSightManager>();
        sight->ball = ball;
        sight->tower = tower;
        // A tower turned and scaled, as the game's turns.
        tower->transform().SetLocalRotation(Quaternion::Euler(0, 37, 0));
        tower->transform().SetLocalScale({1.3f, 1.3f, 1.3f});
        // Parts across the line of sight and round it: on it, near its edge at several
        // distances, far off, and one still standing on its floor (not smashed).
        const auto mesh = Primitives::Cube();
        for (int i = 0; i < 60; ++i) {
            SceneObject* p = SceneObject::Create("Part", tower);
            const float along = static_cast<float>(i % 10) / 10.0f;
            const float off = 0.05f * static_cast<float>(i / 10) * static_cast<float>(i / 10);
            const Vector3 world = Vector3(0, 3, -4) * along + Vector3(off, -off * 0.5f, off * 0.3f);
            p->transform().SetPosition(world);
            p->transform().SetLocalRotation(Quaternion::Euler(13.0f * i, 7.0f * i, 3.0f * i));
            p->transform().SetLocalScale({0.2f, 0.05f + 0.01f * (i % 7), 0.3f});
            p->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
            parts.push_back(p->AddComponent<MeshRenderer>());
            p->SetLayer(i == 59 ? 0 : LayerMask::kKilled);
        }
    }
    // Which parts the exact test puts in the way of the line of sight.
    std::vector<bool> InWay() const {
        const Vector3 eye{0, 3, -4};
        const Vector3 centre = ball->transform().position() + Vector3(0, sight->ballRadius, 0);
        const Vector3 end = centre + (eye - centre).normalized() * (2 * sight->ballRadius);
        std::vector<bool> out;
        for (const MeshRenderer* r : parts) {
            Bounds box = r->bounds();
            box.extents += Vector3(sight->ballRadius, sight->ballRadius, sight->ballRadius);
            out.push_back(r->sceneObject()->layer() == LayerMask::kKilled && Crosses(box, eye, end));
        }
        return out;
    }
};

TEST(BallSight, PartsInTheWayFadeAndOnlyThose) {
    SightWorld w;
    const std::vector<bool> inWay = w.InWay();
    ASSERT_GT(std::count(inWay.begin(), inWay.end(), true), 5);
    ASSERT_GT(std::count(inWay.begin(), inWay.end(), false), 5);
    for (int f = 0; f < 30; ++f) w.engine.Frame();
    for (size_t i = 0; i < w.parts.size(); ++i) {
        if (inWay[i])
            EXPECT_NEAR(w.parts[i]->alpha, w.sight->faded, 1e-6f) << i;
        else
            EXPECT_EQ(w.parts[i]->alpha, 1.0f) << i;
    }
    // The ball moves away: the line of sight goes with it, and the parts come back.
    w.ball->transform().SetPosition({5, -3, 2});
    for (int f = 0; f < 30; ++f) w.engine.Frame();
    const std::vector<bool> now = w.InWay();
    for (size_t i = 0; i < w.parts.size(); ++i)
        if (!now[i]) {
            EXPECT_EQ(w.parts[i]->alpha, 1.0f) << i;
        }
}

TEST(BallSight, AHeadlessRunThatShowsNothingLeavesThePartsAsTheyAre) {
    SightWorld w;
    RenderSystem* renderer = RenderSystem::Install(w.engine, RenderSystem::Backend::Null);
    for (int f = 0; f < 30; ++f) w.engine.Frame();
    for (const MeshRenderer* r : w.parts) EXPECT_EQ(r->alpha, 1.0f);
    renderer->lastFrame();  // its figures read: what frames show counts again
    w.engine.Frame();
    const std::vector<bool> inWay = w.InWay();
    for (size_t i = 0; i < w.parts.size(); ++i)
        if (inWay[i]) {
            EXPECT_LT(w.parts[i]->alpha, 1.0f) << i;
        }
}

}  // namespace
