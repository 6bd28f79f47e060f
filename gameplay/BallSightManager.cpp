#include "gameplay/BallSightManager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Clock.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"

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

// The line of sight, for telling at little cost which points lie well away from it.
struct Segment {
    engine::Vector3 from, along;  // along: from the start to the end
    float inverseLength2;
    Segment(const engine::Vector3& a, const engine::Vector3& b) : from(a), along(b - a) {
        const float length2 = along.sqrMagnitude();
        inverseLength2 = length2 > 0 ? 1 / length2 : 0;
    }
    // Whether `p` lies within `radius` of the segment.
    bool Near(const engine::Vector3& p, float radius) const {
        const engine::Vector3 d = p - from;
        const float t = std::clamp(engine::Vector3::Dot(d, along) * inverseLength2, 0.0f, 1.0f);
        return (d - along * t).sqrMagnitude() <= radius * radius;
    }
};

}  // namespace

void BallSightManager::Update() {
    // The fading is a picture only: a headless run that shows nothing needs none.
    if (const engine::RenderSystem* renderer = engine::RenderSystem::Get();
        renderer && !renderer->framesSeen())
        return;
    const engine::SceneObject* b = ball.get();
    engine::SceneObject* parts = tower.get();
    const engine::Camera* camera = engine::Camera::main();
    if (!b || !parts || !camera) return;
    const engine::Vector3 eye = camera->transform().position();
    const engine::Vector3 centre = b->transform().position() + engine::Vector3(0, ballRadius, 0);
    // The line of sight stops short of the ball, so what touches it from behind never counts.
    const engine::Vector3 end = centre + (eye - centre).normalized() * (2 * ballRadius);
    const float step = fadeSpeed * engine::Time::unscaledDeltaTime();
    // A part's world box, grown by the clearance, lies inside a cube round the part's origin, and
    // the cube inside a sphere, found from the tower's matrix and the part's own local position
    // alone: most flying parts are far from the line of sight, and the sphere tells so without
    // working out their own world matrices. The bound on how far the tower's matrix stretches is
    // its linear part's Frobenius norm.
    const Segment sight(eye, end);
    const engine::Matrix4x4& towerMatrix = parts->transform().localToWorldMatrix();
    float stretch2 = 0;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) stretch2 += towerMatrix(r, c) * towerMatrix(r, c);
    const float stretch = std::sqrt(stretch2);
    // The entries are matched to the children in order and kept in place: [0, kept) are this
    // frame's, the rest still to be matched (or gone with their parts).
    size_t kept = 0, from = 0;
    for (engine::SceneObject* child : parts->children()) {
        if (child->layer() != engine::LayerMask::kKilled) continue;
        size_t at = from;
        while (at < watched_.size() &&
               (watched_[at].object != child || watched_[at].id != child->instanceId()))
            ++at;
        if (at < watched_.size()) {
            if (at != kept) std::swap(watched_[kept], watched_[at]);
            from = at + 1;
        } else {
            auto* renderer = child->GetComponent<engine::MeshRenderer>();
            if (!renderer) continue;
            const engine::Bounds local = renderer->localBounds();
            if (kept == watched_.size()) watched_.emplace_back();
            // Over an entry not matched yet: one of a part that has gone, or, rarely, of one that
            // moved among the children, which is then looked up again as new.
            Watched& w = watched_[kept];
            w = Watched{};
            w.object = child;
            w.id = child->instanceId();
            w.renderer = renderer;
            w.reach = local.center.magnitude() + local.extents.magnitude();
            w.alpha = renderer->alpha;
        }
        Watched& w = watched_[kept++];
        const engine::Transform& t = child->transform();
        const engine::Vector3& s = t.localScale();
        if (s != w.scale || stretch != w.stretch) {
            // The half size of the cube round the grown box, then the cube's corner, with room for
            // rounding.
            w.scale = s;
            w.stretch = stretch;
            const float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
            w.radius = 1.7321f * (stretch * scale * w.reach + ballRadius) * 1.001f + 1e-3f;
        }
        bool inWay = sight.Near(towerMatrix.MultiplyPoint3x4(t.localPosition()), w.radius);
        engine::MeshRenderer* r = nullptr;
        if (inWay) {
            if (!(r = w.renderer.get())) {
                --kept;
                continue;
            }
            engine::Bounds box = r->bounds();
            box.extents += engine::Vector3(ballRadius, ballRadius, ballRadius);
            inWay = Crosses(box, eye, end);
        }
        const float want = inWay ? faded : 1.0f;
        const float alpha = want < w.alpha ? std::max(want, w.alpha - step) : std::min(want, w.alpha + step);
        if (alpha == w.alpha) continue;
        if (!r && !(r = w.renderer.get())) {
            --kept;
            continue;
        }
        r->alpha = w.alpha = alpha;
    }
    watched_.resize(kept);
}

}  // namespace spindle
