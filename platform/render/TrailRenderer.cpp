/*
 * Records a moving object's path as timed points, oldest first, and works out the box that
 * encloses it. Sample ages out the front and appends at the back, and bounds reads the same list.
 */
#include "platform/render/TrailRenderer.h"

#include <algorithm>

#include "platform/core/Clock.h"
#include "platform/core/Engine.h"

namespace engine {

TrailRenderer::TrailRenderer(const TrailRenderer& other)
    : ComponentT(other),
      time(other.time),
      startWidth(other.startWidth),
      endWidth(other.endWidth),
      startColor(other.startColor),
      endColor(other.endColor),
      minVertexDistance(other.minVertexDistance),
      emitting(other.emitting) {}

void TrailRenderer::AddPosition(const Vector3& p) {
    Engine* e = Engine::TryCurrent();
    points_.push_back({p, e ? e->clock().time : 0.0});
}

void TrailRenderer::Sample(double now) {
    // Points age out whether or not the trail still emits.
    auto firstKept =
        std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return now - p.time <= time; });
    // Ageing comes before the distance test, so an emitting object at rest regains a point once
    // its last one expires. With time 0.4 and now 10.0, a point from 9.5 goes and one from 9.7
    // stays.
    points_.erase(points_.begin(), firstKept);
    if (!emitting) return;
    Vector3 here = transform().position();
    if (points_.empty() || Vector3::Distance(points_.back().position, here) >= minVertexDistance)
        points_.push_back({here, now});
}

Bounds TrailRenderer::bounds() const {
    Bounds b(transform().position(), Vector3::zero());
    for (const Point& p : points_) b.Encapsulate(p.position);
    float w = std::max(startWidth, endWidth) * 0.5f;
    b.extents += Vector3{w, w, w};
    return b;
}

}  // namespace engine
