#include "decals/PolygoManage.h"

#include <array>
#include <iterator>

#include "platform/math/Mathf.h"

namespace spindle {

using engine::Vector3;

namespace {
constexpr std::array<PolygoManage::Plane, 6> kPlanes{PolygoManage::Right, PolygoManage::Left,
                                                     PolygoManage::Top,   PolygoManage::Bottom,
                                                     PolygoManage::Front, PolygoManage::Back};
}  // namespace

PolygoManage::Buffer::Buffer() {
    // A triangle gains at most one point per face it crosses: nine in all.
    a_.reserve(16);
    b_.reserve(16);
}

namespace {
// Strictly inside every face: each pass keeps every point and adds none, so the clip is the
// polygon itself (and the passes can be skipped).
bool StrictlyInside(std::span<const Vector3> poly) {
    for (const Vector3& p : poly)
        if (!(p.x > -0.5f && p.x < 0.5f && p.y > -0.5f && p.y < 0.5f && p.z > -0.5f && p.z < 0.5f))
            return false;
    return true;
}
}  // namespace

std::span<const Vector3> PolygoManage::Clip(std::span<const Vector3> poly, Buffer& buffer) {
    if (StrictlyInside(poly)) return poly;
    // The passes of Clip(vec, pla), written out: each point's side is taken once, and a pass that
    // keeps every point (it adds none either) leaves the polygon as it is.
    std::span<const Vector3> in = poly;
    // A polygon handed back in from an earlier clip lives in one of the lists: write to the other.
    std::vector<Vector3>* out = poly.data() == buffer.a_.data() ? &buffer.b_ : &buffer.a_;
    bool kept[64];
    for (const Plane& pla : kPlanes) {
        const size_t n = in.size();
        if (n > std::size(kept)) {  // far beyond what clipping a triangle makes: the plain pass
            out->clear();
            for (const Vector3& p : Clip(in, pla)) out->push_back(p);
        } else {
            size_t inside = 0;
            for (size_t i = 0; i < n; ++i) inside += (kept[i] = pla.GetSide(in[i]) > 0);
            if (inside == n) continue;
            out->clear();
            for (size_t i = 0; i < n; ++i) {
                const size_t j = i + 1 == n ? 0 : i + 1;
                if (kept[i]) out->push_back(in[i]);
                if (kept[i] != kept[j]) out->push_back(PlaneLineCast(pla, in[i], in[j]));
            }
        }
        in = *out;
        if (in.empty()) break;  // every later pass of nothing is nothing
        out = out == &buffer.a_ ? &buffer.b_ : &buffer.a_;
    }
    return in;
}

std::vector<Vector3> PolygoManage::Clip(std::span<const Vector3> poly) {
    Buffer buffer;
    auto result = Clip(poly, buffer);
    return {result.begin(), result.end()};
}

Vector3 PolygoManage::PlaneLineCast(const Plane& pla, const Vector3& vec1, const Vector3& vec2) {
    const Vector3 dir = (vec2 - vec1).normalized();  // zero for a segment of 1e-5 or less
    const float den = Vector3::Dot(pla.normal, dir);
    const float t = engine::Mathf::Approximately(den, 0.0f)
                        ? 0.0f
                        : (-Vector3::Dot(pla.normal, vec1) - pla.distance) / den;
    return vec1 + dir * t;
}

}  // namespace spindle
