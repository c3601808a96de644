/*
 * Builds projection and view matrices, reads rotation and scale back out of a matrix, and computes
 * determinants and inverses. The projections expect a view space that looks along -z, which is
 * what WorldToCamera produces, so the two are meant to be multiplied together. The determinant and
 * the inverse share one set of 2x2 minors, so the inverse gets its determinant at little extra
 * cost.
 */
#include "platform/math/Matrix4x4.h"

#include <ostream>

namespace cantoss {

Quaternion Matrix4x4::rotation() const {
  const Vector3 s = lossyScale();
  // A collapsed axis has no direction to recover and would divide by zero below.
  if (s.x == 0 || s.y == 0 || s.z == 0) return Quaternion::identity();
  return Quaternion::FromAxes(GetColumn(0).xyz() / s.x, GetColumn(1).xyz() / s.y,
                              GetColumn(2).xyz() / s.z);
}

// Takes the lengths of the first three columns. A length has no sign, so an axis scaled by -2
// reads as 2.
Vector3 Matrix4x4::lossyScale() const {
  return {GetColumn(0).xyz().magnitude(), GetColumn(1).xyz().magnitude(),
          GetColumn(2).xyz().magnitude()};
}

// fovY is the full vertical angle in degrees; 90 gives f = 1. With zNear 1 and zFar 3 the depth
// terms are -2 and -3, so view z = -1 gives -1 / 1 = -1 and z = -3 gives 3 / 3 = 1.
Matrix4x4 Matrix4x4::Perspective(float fovY, float aspect, float zNear, float zFar) {
  const float f = 1.0f / std::tan(fovY * 0.5f * Mathf::Deg2Rad);
  Matrix4x4 r = zero();
  r(0, 0) = f / aspect;
  r(1, 1) = f;
  r(2, 2) = (zFar + zNear) / (zNear - zFar);
  r(2, 3) = 2.0f * zFar * zNear / (zNear - zFar);
  // Puts -z into w, so the later divide by w shrinks things with distance.
  r(3, 2) = -1.0f;
  return r;
}

Matrix4x4 Matrix4x4::Frustum(float left, float right, float bottom, float top, float zNear,
                             float zFar) {
  Matrix4x4 r = zero();
  // The edges are measured on the near plane. The terms in column 2 shift an off-centre window and
  // vanish when left = -right and bottom = -top.
  r(0, 0) = 2.0f * zNear / (right - left);
  r(0, 2) = (right + left) / (right - left);
  r(1, 1) = 2.0f * zNear / (top - bottom);
  r(1, 2) = (top + bottom) / (top - bottom);
  r(2, 2) = -(zFar + zNear) / (zFar - zNear);
  r(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
  r(3, 2) = -1.0f;
  return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
  // Unlike the two projections above, this starts from a default matrix, and the elements not
  // assigned below keep its values.
  Matrix4x4 r;
  // For left 0 and right 800 the scale is 2 / 800 and the offset -1, so x = 0 lands on -1 and x =
  // 800 on 1.
  r(0, 0) = 2.0f / (right - left);
  r(0, 3) = -(right + left) / (right - left);
  r(1, 1) = 2.0f / (top - bottom);
  r(1, 3) = -(top + bottom) / (top - bottom);
  r(2, 2) = -2.0f / (zFar - zNear);
  r(2, 3) = -(zFar + zNear) / (zFar - zNear);
  return r;
}

Matrix4x4 Matrix4x4::WorldToCamera(Vector3 position, Quaternion rotation) {
  // The inverse of a rigid transform: rotate by the conjugate after moving by -position.
  const Quaternion inv = Quaternion::Inverse(Quaternion::Normalize(rotation));
  Matrix4x4 r = Rotate(inv);
  // The offset is rotated too, because points are rotated before the translation is added. It has
  // to be stored before the loop below, which must also negate its z.
  const Vector3 t = inv * -position;
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  // Left-handed world to right-handed view: the camera's forward becomes -z.
  for (int c = 0; c < 4; ++c) r(2, c) = -r(2, c);
  return r;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
  // Places an object at from, facing to. This is a local-to-world matrix; LookAtView gives the
  // opposite direction, world to view.
  return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

Matrix4x4 Matrix4x4::LookAtView(Vector3 eye, Vector3 target, Vector3 up) {
  return WorldToCamera(eye, Quaternion::LookRotation(target - eye, up));
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int c = 0; c < 4; ++c) r(c, row) = (*this)(row, c);
  return r;
}

namespace {

// The 2x2 minors of the top two rows (s) and bottom two rows (c), shared by the
// determinant and the inverse (Laplace expansion by complementary minors).
struct Minors {
  // Both arrays index column pairs in the order 01, 02, 03, 12, 13, 23, so s[i] and c[5 - i]
  // together cover all four columns.
  float s[6], c[6];
};

Minors MinorsOf(const Matrix4x4& a) {
  Minors k;
  k.s[0] = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
  k.s[1] = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
  k.s[2] = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
  k.s[3] = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
  k.s[4] = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
  k.s[5] = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
  k.c[5] = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
  k.c[4] = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
  k.c[3] = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
  k.c[2] = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
  k.c[1] = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
  k.c[0] = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
  return k;
}

float DeterminantOf(const Minors& k) {
  // The two minus signs belong to the pairings whose column order is an odd permutation, such as
  // columns 0, 2 with 1, 3.
  return k.s[0] * k.c[5] - k.s[1] * k.c[4] + k.s[2] * k.c[3] + k.s[3] * k.c[2] -
         k.s[4] * k.c[1] + k.s[5] * k.c[0];
}

}  // namespace

float Matrix4x4::determinant() const { return DeterminantOf(MinorsOf(*this)); }

Matrix4x4 Matrix4x4::inverse() const {
  const Minors k = MinorsOf(*this);
  const float det = DeterminantOf(k);
  // A matrix that cannot be inverted gives all zeros rather than infinities or NaN. The test is
  // for exactly zero, so a tiny determinant still goes on to the division.
  if (det == 0 || !std::isfinite(det)) return zero();
  const float i = 1.0f / det;
  const Matrix4x4& a = *this;
  const float* s = k.s;
  const float* c = k.c;
  Matrix4x4 r;
  // Each element is a signed 3x3 cofactor, already transposed, divided by the determinant. Result
  // columns 0 and 1 use the bottom-row minors c, and columns 2 and 3 the top-row minors s.
  r(0, 0) = (a(1, 1) * c[5] - a(1, 2) * c[4] + a(1, 3) * c[3]) * i;
  r(0, 1) = (-a(0, 1) * c[5] + a(0, 2) * c[4] - a(0, 3) * c[3]) * i;
  r(0, 2) = (a(3, 1) * s[5] - a(3, 2) * s[4] + a(3, 3) * s[3]) * i;
  r(0, 3) = (-a(2, 1) * s[5] + a(2, 2) * s[4] - a(2, 3) * s[3]) * i;
  r(1, 0) = (-a(1, 0) * c[5] + a(1, 2) * c[2] - a(1, 3) * c[1]) * i;
  r(1, 1) = (a(0, 0) * c[5] - a(0, 2) * c[2] + a(0, 3) * c[1]) * i;
  r(1, 2) = (-a(3, 0) * s[5] + a(3, 2) * s[2] - a(3, 3) * s[1]) * i;
  r(1, 3) = (a(2, 0) * s[5] - a(2, 2) * s[2] + a(2, 3) * s[1]) * i;
  r(2, 0) = (a(1, 0) * c[4] - a(1, 1) * c[2] + a(1, 3) * c[0]) * i;
  r(2, 1) = (-a(0, 0) * c[4] + a(0, 1) * c[2] - a(0, 3) * c[0]) * i;
  r(2, 2) = (a(3, 0) * s[4] - a(3, 1) * s[2] + a(3, 3) * s[0]) * i;
  r(2, 3) = (-a(2, 0) * s[4] + a(2, 1) * s[2] - a(2, 3) * s[0]) * i;
  r(3, 0) = (-a(1, 0) * c[3] + a(1, 1) * c[1] - a(1, 2) * c[0]) * i;
  r(3, 1) = (a(0, 0) * c[3] - a(0, 1) * c[1] + a(0, 2) * c[0]) * i;
  r(3, 2) = (-a(3, 0) * s[3] + a(3, 1) * s[1] - a(3, 2) * s[0]) * i;
  r(3, 3) = (a(2, 0) * s[3] - a(2, 1) * s[1] + a(2, 2) * s[0]) * i;
  return r;
}

std::ostream& operator<<(std::ostream& out, const Matrix4x4& m) {
  out << '[';
  for (int row = 0; row < 4; ++row) {
    // Rows are separated by semicolons and elements by commas, all on one line.
    out << (row ? "; " : "");
    for (int c = 0; c < 4; ++c) out << (c ? ", " : "") << m(row, c);
  }
  return out << ']';
}

}  // namespace cantoss
