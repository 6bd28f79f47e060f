/*
 * Small value types for points, directions and sizes, whose arithmetic works component by
 * component and returns new values. The compound assignments and the writable index are the
 * operators that change a vector in place. Length work is layered: distance and normalisation go
 * through magnitude, which is the root of the squared length, while the tolerant comparison stays
 * on squares and needs no root.
 */
#pragma once
// Three-float vector with the engine's axis conventions: right (1,0,0), up (0,1,0), forward (0,0,1).

#include <cmath>
#include <string>

namespace engine {

struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    // There is no range check: an index other than 0 or 1 reads z.
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    // Returns a reference to the component itself, so v[1] = 3 sets y; here too an index other
    // than 0 or 1 means z.
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // A zero divisor is not caught and yields infinities or NaN; normalized() tests the length
    // before it divides.
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    friend constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }

    // Exact comparison; use Approximately for tolerance.
    constexpr bool operator==(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }

    // The squares overflow to infinity once a component passes about 1.8e19, and magnitude() then
    // returns infinity too.
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit vector; vectors of length 1e-5 or less normalise to zero.
    Vector3 normalized() const {
        float m = magnitude();
        // The threshold keeps a near-zero length from being blown up into an arbitrary direction.
        // A NaN length fails the test as well and gives zero.
        return m > 1e-5f ? *this / m : zero();
    }

    static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        // The order of the arguments sets the sign: Cross(right, up) is forward, (0,0,1), and
        // Cross(up, right) is back.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Min(const Vector3& a, const Vector3& b) {
        // Taken per component, so the result may equal neither input: (1,5,0) and (2,3,0) give
        // (1,3,0). fmin returns the other operand when one is NaN, so a NaN component does not
        // spread.
        return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
    }
    static Vector3 Max(const Vector3& a, const Vector3& b) {
        return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        // Holds the result between a and b; t = 1.5 ends at b instead of going past it.
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return a + (b - a) * t;
    }
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
    // Equal within 1e-5 in distance, the engine's tolerant vector equality.
    static bool Approximately(const Vector3& a, const Vector3& b, float tolerance = 1e-5f) {
        // Squaring both sides avoids the root. The test is strict, so a tolerance of 0 rejects
        // even identical vectors.
        return (a - b).sqrMagnitude() < tolerance * tolerance;
    }

    // "(x.xx, y.yy, z.zz)", two decimals, for log lines.
    std::string ToString() const;
};

// Two-float counterpart, which Rect uses for its centre and for the points it tests.
struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vector2& o) const { return x == o.x && y == o.y; }
    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    float magnitude() const { return std::sqrt(x * x + y * y); }
};

}  // namespace engine
