#pragma once
// 4x4 transformation matrix (column-major, over GLM), with the point and vector transforms the
// engine uses.

#include <glm/mat4x4.hpp>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

struct Matrix4x4 {
    glm::mat4 m{1.0f};

    constexpr Matrix4x4() = default;
    explicit Matrix4x4(const glm::mat4& g) : m(g) {}

    static Matrix4x4 identity() { return Matrix4x4{}; }
    static Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);
    static Matrix4x4 Translate(const Vector3& t);
    static Matrix4x4 Scale(const Vector3& s);
    static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    Matrix4x4 operator*(const Matrix4x4& o) const { return Matrix4x4{m * o.m}; }
    Matrix4x4 inverse() const;

    // Element at row r, column c.
    float operator()(int r, int c) const { return m[c][r]; }

    // Full projective transform with the homogeneous divide.
    Vector3 MultiplyPoint(const Vector3& p) const {
        float x = m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0];
        float y = m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1];
        float z = m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2];
        float w = m[0][3] * p.x + m[1][3] * p.y + m[2][3] * p.z + m[3][3];
        float iw = w != 0.0f ? 1.0f / w : 1.0f;
        return {x * iw, y * iw, z * iw};
    }
    // Affine transform (no divide): faster when the matrix is known to be affine.
    Vector3 MultiplyPoint3x4(const Vector3& p) const {
        return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
                m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
                m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
    }
    Vector3 MultiplyVector(const Vector3& v) const {
        return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
                m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
    }
    const float* data() const { return &m[0][0]; }
};

}  // namespace engine
