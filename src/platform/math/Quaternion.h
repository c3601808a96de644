#pragma once
// Unit quaternion for rotations in the left-handed, y-up world. A positive angle about an
// axis turns clockwise when seen from the axis tip looking back at the origin: 90 degrees
// about up takes forward (+z) to right (+x); 90 about right takes up to forward.
// Euler angles are degrees, applied z first, then x, then y (roll, pitch, yaw):
// Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
#include <cmath>
#include <iosfwd>

#include "platform/math/Mathf.h"
#include "platform/math/Vector3.h"

namespace cantoss {

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

  constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

  // Rotation composition: (a * b) * v == a * (b * v), b applied first.
  friend constexpr Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }
  Quaternion& operator*=(Quaternion o) { return *this = *this * o; }
  // Rotates v (assumes q is unit length).
  friend constexpr Vector3 operator*(Quaternion q, Vector3 v) {
    const Vector3 u{q.x, q.y, q.z};
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(u, t);
  }
  // Exact comparison of the four components. q and -q are the same rotation but compare
  // unequal; use Angle(a, b) to compare rotations.
  friend constexpr bool operator==(Quaternion a, Quaternion b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
  }
  friend constexpr bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }

  static constexpr float Dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // The conjugate scaled by 1/|q|^2 (the conjugate itself for unit quaternions); identity
  // for a zero quaternion.
  static constexpr Quaternion Inverse(Quaternion q) {
    const float sqr = Dot(q, q);
    if (sqr <= 0) return identity();
    const float inv = 1.0f / sqr;
    return {-q.x * inv, -q.y * inv, -q.z * inv, q.w * inv};
  }
  // Unit length; identity when the length is (near) zero.
  static Quaternion Normalize(Quaternion q) {
    const float m = std::sqrt(Dot(q, q));
    if (m < 1e-8f) return identity();
    return {q.x / m, q.y / m, q.z / m, q.w / m};
  }
  Quaternion normalized() const { return Normalize(*this); }
  void Normalize() { *this = Normalize(*this); }

  // Rotation of angle degrees about axis (normalised here; a zero axis gives identity).
  static Quaternion AngleAxis(float angle, Vector3 axis) {
    const Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0) return identity();
    const float half = angle * 0.5f * Mathf::Deg2Rad;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
  }
  // Angle in degrees 0..360 and unit axis; identity gives 0 and right().
  void ToAngleAxis(float& angle, Vector3& axis) const;

  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }
  // Degrees, each in 0..360, such that Euler(eulerAngles()) is this rotation. Pitch (x) is
  // reported as 0..90 or 270..360; at straight up or down roll is folded into yaw (z = 0).
  Vector3 eulerAngles() const;

  // Rotation whose forward (+z) points along forward and whose up is as close to upwards as
  // it can be. Zero forward gives identity; forward parallel to upwards turns forward only.
  static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::up());
  // The rotation that maps right, up and forward onto the three columns (orthonormal, left-
  // handed like the world: zAxis == Cross(xAxis, yAxis)); the result is normalised.
  static Quaternion FromAxes(Vector3 xAxis, Vector3 yAxis, Vector3 zAxis);
  // The shortest rotation that takes direction from onto direction to.
  static Quaternion FromToRotation(Vector3 from, Vector3 to);

  // Angle in degrees 0..180 between the two rotations.
  static float Angle(Quaternion a, Quaternion b);
  // Spherical interpolation along the shorter arc; Slerp clamps t to 0..1.
  static Quaternion Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  // Normalised linear interpolation along the shorter arc; cheaper than Slerp, not constant
  // speed. Lerp clamps t.
  static Quaternion Lerp(Quaternion a, Quaternion b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
  // Turns from towards to by at most maxDegreesDelta; a negative delta turns away.
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
};

std::ostream& operator<<(std::ostream& out, Quaternion q);

}  // namespace cantoss
