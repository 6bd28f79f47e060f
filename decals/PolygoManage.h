#pragma once
// Cuts a polygon down to the decal's projection box, the cube from -0.5 to 0.5 on each axis of
// decal space, one face plane after the other. A point is kept by a plane when it lies strictly
// on the plane's inner side (n.p + d > 0): a point exactly on a face is cut away, and the face
// point where an edge crosses is put in its place.

#include <span>
#include <vector>

#include "decals/LazySequence.h"
#include "platform/math/Vector3.h"

namespace spindle {

class PolygoManage {
public:
    // A unit normal n and a distance d; the kept side is n.p + d > 0.
    struct Plane {
        engine::Vector3 normal;
        float distance = 0;
        constexpr float GetSide(const engine::Vector3& p) const {
            return engine::Vector3::Dot(normal, p) + distance;
        }
    };

    static constexpr Plane Right{{1, 0, 0}, 0.5f};    // keeps x > -0.5
    static constexpr Plane Left{{-1, 0, 0}, 0.5f};    // keeps x < 0.5
    static constexpr Plane Top{{0, 1, 0}, 0.5f};      // keeps y > -0.5
    static constexpr Plane Bottom{{0, -1, 0}, 0.5f};  // keeps y < 0.5
    static constexpr Plane Front{{0, 0, 1}, 0.5f};    // keeps z > -0.5
    static constexpr Plane Back{{0, 0, -1}, 0.5f};    // keeps z < 0.5

    // One clipping pass as a pull generator over the input points (which must outlive it).
    class PassGen {
    public:
        PassGen(std::span<const engine::Vector3> vec, const Plane& pla) : vec_(vec), pla_(pla) {}
        bool Next(engine::Vector3& out) {
            for (;;) {
                if (hasCross_) {
                    hasCross_ = false;
                    out = cross_;
                    return true;
                }
                const size_t n = vec_.size();
                if (i_ >= n) return false;
                const engine::Vector3& a = vec_[i_];
                ++i_;
                const engine::Vector3& b = vec_[i_ == n ? 0 : i_];  // the last edge closes the polygon
                const bool aIn = pla_.GetSide(a) > 0;
                const bool bIn = pla_.GetSide(b) > 0;
                if (aIn != bIn) {
                    cross_ = PlaneLineCast(pla_, a, b);
                    hasCross_ = true;
                }
                if (aIn) {
                    out = a;
                    return true;
                }
            }
        }

    private:
        std::span<const engine::Vector3> vec_;
        Plane pla_;
        size_t i_ = 0;
        bool hasCross_ = false;
        engine::Vector3 cross_;
    };
    using Pass = LazySequence<PassGen, engine::Vector3>;

    // Storage for whole clips, reused from call to call so clipping allocates nothing once warm.
    class Buffer {
    public:
        Buffer();

    private:
        friend class PolygoManage;
        std::vector<engine::Vector3> a_, b_;
    };

    // `poly` clipped by Right, Left, Top, Bottom, Front and Back in that order, each pass taken
    // whole before the next. The result lives in `buffer` until its next use (or is `poly` itself,
    // when every point lies strictly inside the box and no pass would change anything).
    static std::span<const engine::Vector3> Clip(std::span<const engine::Vector3> poly, Buffer& buffer);
    // The same, into a list of its own.
    static std::vector<engine::Vector3> Clip(std::span<const engine::Vector3> poly);
    // One pass, lazily: for each edge (a, b) with wrap-around, a when it is kept, then the plane
    // point when a and b lie on different sides.
    static Pass Clip(std::span<const engine::Vector3> vec, const Plane& pla) {
        return Pass(PassGen(vec, pla));
    }

    // Where the line from vec1 toward vec2 meets the plane (behind vec1 too, whatever the sign).
    static engine::Vector3 PlaneLineCast(const Plane& pla, const engine::Vector3& vec1,
                                         const engine::Vector3& vec2);
};

}  // namespace spindle
