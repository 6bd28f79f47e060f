#pragma once
// A triangle of three points in winding order: the value that travels between the decal stages
// (sources, facing filter, clipper).

#include "platform/math/Vector3.h"

namespace spindle {

class Vector3Manager {
public:
    constexpr Vector3Manager() = default;
    constexpr Vector3Manager(const engine::Vector3& v1, const engine::Vector3& v2, const engine::Vector3& v3)
        : vec1_(v1), vec2_(v2), vec3_(v3) {}

    constexpr const engine::Vector3& vec1() const { return vec1_; }
    constexpr const engine::Vector3& vec2() const { return vec2_; }
    constexpr const engine::Vector3& vec3() const { return vec3_; }

    constexpr bool operator==(const Vector3Manager&) const = default;

private:
    engine::Vector3 vec1_, vec2_, vec3_;
};

}  // namespace spindle
