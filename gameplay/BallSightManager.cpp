#include "gameplay/BallSightManager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Clock.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace spindle {

namespace {

// Whether the segment from `a` to `b` passes through the box (slab test).
bool Crosses(const engine::Bounds& box, const engine::Vector3& a, const engine::Vector3& b) {
    float t0 = 0, t1 = 1;
    const float from[3] = {a.x, a.y, a.z}, to[3] = {b.x, b.y, b.z};
    const engine::Vector3 lo = box.min(), hi = box.max();
    const float mins[3] = {lo.x, lo.y, lo.z}, maxs[3] = {hi.x, hi.y, hi.z};
    for (int k = 0; k < 3; ++k) {
        const float d = to[k] - from[k];
        if (std::fabs(d) < 1e-6f) {
            if (from[k] < mins[k] || from[k] > maxs[k]) return false;
            continue;
        }
        float e0 = (mins[k] - from[k]) / d, e1 = (maxs[k] - from[k]) / d;
        if (e0 > e1) std::swap(e0, e1);
        t0 = std::max(t0, e0);
        t1 = std::min(t1, e1);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace

void BallSightManager::Update() {
    const engine::SceneObject* b = ball.get();
    engine::SceneObject* parts = tower.get();
    const engine::Camera* camera = engine::Camera::main();
    if (!b || !parts || !camera) return;
    const engine::Vector3 eye = camera->transform().position();
    const engine::Vector3 centre = b->transform().position() + engine::Vector3(0, ballRadius, 0);
    // The line of sight stops short of the ball, so what touches it from behind never counts.
    const engine::Vector3 end = centre + (eye - centre).normalized() * (2 * ballRadius);
    const float step = fadeSpeed * engine::Time::unscaledDeltaTime();
    for (const auto& child : parts->children()) {
        if (child->layer() != engine::LayerMask::kKilled) continue;
        auto* r = child->GetComponent<engine::MeshRenderer>();
        if (!r) continue;
        engine::Bounds box = r->bounds();
        box.extents += engine::Vector3(ballRadius, ballRadius, ballRadius);
        const float want = Crosses(box, eye, end) ? faded : 1.0f;
        r->alpha = want < r->alpha ? std::max(want, r->alpha - step) : std::min(want, r->alpha + step);
    }
}

}  // namespace spindle
