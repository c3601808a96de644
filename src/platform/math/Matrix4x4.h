#pragma once
// 4x4 matrix, column-major (m[column * 4 + row], the layout glUniformMatrix4fv takes with
// transpose = GL_FALSE), acting on column vectors: M * v, so A * B applies B first.
//
// Camera conventions. The world is left-handed (x right, y up, z forward); view space is
// OpenGL's right-handed one (camera looks down -z). WorldToCamera(position, rotation) makes
// the bridge: it is Scale(1, 1, -1) * TRS(position, rotation, one).inverse(), so a camera at
// the origin with identity rotation looks along world +z. Perspective and Ortho are the
// classic OpenGL projections: view z = -near maps to NDC depth -1, z = -far to +1, and
// x, y to -1..1 across the view.
#include <iosfwd>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace cantoss {

struct Matrix4x4 {
  // Identity by default, so a forgotten initialisation multiplies harmlessly.
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  constexpr Matrix4x4() = default;
  constexpr Matrix4x4(Vector4 c0, Vector4 c1, Vector4 c2, Vector4 c3)
      : m{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w,
          c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {}

  static constexpr Matrix4x4 identity() { return {}; }
  static constexpr Matrix4x4 zero() { return {Vector4(), Vector4(), Vector4(), Vector4()}; }

  constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
  constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
  constexpr Vector4 GetColumn(int col) const {
    return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]};
  }
  constexpr Vector4 GetRow(int row) const { return {m[row], m[4 + row], m[8 + row], m[12 + row]}; }
  constexpr void SetColumn(int col, Vector4 v) {
    m[col * 4] = v.x; m[col * 4 + 1] = v.y; m[col * 4 + 2] = v.z; m[col * 4 + 3] = v.w;
  }
  constexpr void SetRow(int row, Vector4 v) {
    m[row] = v.x; m[4 + row] = v.y; m[8 + row] = v.z; m[12 + row] = v.w;
  }
  // The translation column.
  constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
  // Rotation of the upper 3x3 with scale divided out (meaningful for TRS matrices).
  Quaternion rotation() const;
  // Length of each basis column (sign of a mirrored axis is lost).
  Vector3 lossyScale() const;

  // Translation * Rotation * Scale: scales first, then rotates, then moves.
  static Matrix4x4 TRS(Vector3 pos, Quaternion q, Vector3 s) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    r.m[0] = (1 - 2 * (yy + zz)) * s.x;
    r.m[1] = 2 * (xy + wz) * s.x;
    r.m[2] = 2 * (xz - wy) * s.x;
    r.m[3] = 0;
    r.m[4] = 2 * (xy - wz) * s.y;
    r.m[5] = (1 - 2 * (xx + zz)) * s.y;
    r.m[6] = 2 * (yz + wx) * s.y;
    r.m[7] = 0;
    r.m[8] = 2 * (xz + wy) * s.z;
    r.m[9] = 2 * (yz - wx) * s.z;
    r.m[10] = (1 - 2 * (xx + yy)) * s.z;
    r.m[11] = 0;
    r.m[12] = pos.x;
    r.m[13] = pos.y;
    r.m[14] = pos.z;
    r.m[15] = 1;
    return r;
  }
  static Matrix4x4 Translate(Vector3 v) {
    Matrix4x4 r;
    r.m[12] = v.x; r.m[13] = v.y; r.m[14] = v.z;
    return r;
  }
  static Matrix4x4 Rotate(Quaternion q) { return TRS(Vector3::zero(), q, Vector3::one()); }
  static Matrix4x4 Scale(Vector3 v) {
    Matrix4x4 r;
    r.m[0] = v.x; r.m[5] = v.y; r.m[10] = v.z;
    return r;
  }

  // OpenGL perspective (see the top of this file). fovY is the full vertical field of view
  // in degrees, aspect = width / height, 0 < near < far (world units).
  static Matrix4x4 Perspective(float fovY, float aspect, float zNear, float zFar);
  // OpenGL off-centre perspective: the view rectangle at distance near.
  static Matrix4x4 Frustum(float left, float right, float bottom, float top, float zNear,
                           float zFar);
  // OpenGL orthographic projection of the view box; near and far are distances in front.
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear,
                         float zFar);
  // World-to-view matrix for a camera placed at position with rotation (see top of file).
  static Matrix4x4 WorldToCamera(Vector3 position, Quaternion rotation);
  // Local-to-world matrix of an object at from turned to face to (its +z towards to),
  // i.e. TRS(from, LookRotation(to - from, up), one). Not a view matrix: for a camera use
  // LookAtView, or WorldToCamera with the camera's transform.
  static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up = Vector3::up());
  // World-to-view matrix of a camera at eye looking at target: WorldToCamera(eye,
  // LookRotation(target - eye, up)).
  static Matrix4x4 LookAtView(Vector3 eye, Vector3 target, Vector3 up = Vector3::up());

  // General inverse; the zero matrix when this one is singular.
  Matrix4x4 inverse() const;
  Matrix4x4 transpose() const;
  float determinant() const;
  bool isIdentity() const { return *this == identity(); }

  friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c) {
      const float b0 = b.m[c * 4], b1 = b.m[c * 4 + 1], b2 = b.m[c * 4 + 2], b3 = b.m[c * 4 + 3];
      for (int row = 0; row < 4; ++row)
        r.m[c * 4 + row] = a.m[row] * b0 + a.m[4 + row] * b1 + a.m[8 + row] * b2 + a.m[12 + row] * b3;
    }
    return r;
  }
  friend constexpr Vector4 operator*(const Matrix4x4& a, Vector4 v) {
    return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
            a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
            a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
            a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
  }
  friend constexpr bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i)
      if (a.m[i] != b.m[i]) return false;
    return true;
  }
  friend constexpr bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

  // Full projective transform of a point, divided by w (left as is when w == 0).
  constexpr Vector3 MultiplyPoint(Vector3 p) const {
    const Vector4 r = *this * Vector4(p, 1);
    if (r.w == 0) return r.xyz();
    return {r.x / r.w, r.y / r.w, r.z / r.w};
  }
  // Affine transform of a point (ignores the bottom row); the fast path for TRS matrices.
  constexpr Vector3 MultiplyPoint3x4(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
  }
  // Transform of a direction: no translation.
  constexpr Vector3 MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z,
            m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
  }
};

std::ostream& operator<<(std::ostream& out, const Matrix4x4& m);

}  // namespace cantoss
