#pragma once
// A ribbon behind a moving object: the object's recent positions (newer than `time` seconds of
// game time), drawn as a camera-facing strip that narrows from startWidth at the object to
// endWidth at the oldest point and fades from startColor to endColor. Positions are recorded once
// per frame, headless too; a trail whose object is switched off forgets its path, so switching it
// on again does not draw a streak from where it used to be.

#include <vector>

#include "platform/math/Color.h"
#include "platform/render/Renderer.h"

namespace engine {

class TrailRenderer : public ComponentT<TrailRenderer, Renderer> {
public:
    TrailRenderer() = default;
    // A copy starts without a path.
    TrailRenderer(const TrailRenderer& other);

    float time = 0.4f;
    float startWidth = 0.2f;
    float endWidth = 0.0f;
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    // A new point is kept once the object has moved this far from the last one.
    float minVertexDistance = 0.02f;
    // While false no points are added; the existing ones still age out.
    bool emitting = true;

    struct Point {
        Vector3 position;
        double time = 0;
    };
    // Oldest first.
    const std::vector<Point>& points() const { return points_; }
    int positionCount() const { return static_cast<int>(points_.size()); }
    Vector3 GetPosition(int i) const { return points_[static_cast<size_t>(i)].position; }
    void AddPosition(const Vector3& p);
    void Clear() { points_.clear(); }

    // Records the object's position at game time `now` and drops points older than `time`.
    void Sample(double now);

    Bounds bounds() const override;
    void OnDisable() override { Clear(); }

protected:
    Kind kind() const override { return Kind::Trail; }

private:
    std::vector<Point> points_;
};

}  // namespace engine
