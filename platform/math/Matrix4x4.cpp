/*
 * Builds placement and projection matrices and inverses through GLM, wrapping each result in the
 * engine's type.
 */
#include "platform/math/Matrix4x4.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

#include "platform/math/Mathf.h"

namespace engine {

Matrix4x4 Matrix4x4::TRS(const Vector3& t, const Quaternion& r, const Vector3& s) {
    // GLM's quaternion constructor takes w first, while Quaternion keeps it last.
    glm::mat4 rot = glm::mat4_cast(glm::quat(r.w, r.x, r.y, r.z));
    glm::mat4 out = rot;
    // Scaling the columns gives rotation * scale, so a point is scaled, turned, then moved: with s
    // = (2,1,1), no turn and t = (5,0,0), (1,0,0) lands on (7,0,0).
    out[0] *= s.x;
    out[1] *= s.y;
    out[2] *= s.z;
    out[3] = glm::vec4(t.x, t.y, t.z, 1.0f);
    return Matrix4x4{out};
}

Matrix4x4 Matrix4x4::Translate(const Vector3& t) {
    return Matrix4x4{glm::translate(glm::mat4(1.0f), glm::vec3(t.x, t.y, t.z))};
}

Matrix4x4 Matrix4x4::Scale(const Vector3& s) {
    return Matrix4x4{glm::scale(glm::mat4(1.0f), glm::vec3(s.x, s.y, s.z))};
}

Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float zNear, float zFar) {
    return Matrix4x4{glm::perspective(fovDeg * Mathf::Deg2Rad, aspect, zNear, zFar)};
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    return Matrix4x4{glm::ortho(left, right, bottom, top, zNear, zFar)};
}

// Needs a non-zero determinant; a zero scale on one axis breaks that.
Matrix4x4 Matrix4x4::inverse() const { return Matrix4x4{glm::inverse(m)}; }

}  // namespace engine
