/*
 * Converts rotations between quaternions, Euler angles, an angle with an axis, basis axes and
 * pairs of directions, and blends between two rotations. LookRotation builds its axes for FromAxes
 * and falls back to FromToRotation when it can't find a right axis. RotateTowards measures with
 * Angle and turns with SlerpUnclamped. The functions share no state, and inputs that define no
 * rotation, such as a zero direction, give identity.
 */
#include "platform/math/Quaternion.h"

#include <ostream>

namespace cantoss {

namespace {

// Degrees folded into 0..360 (360 itself and -0 become 0).
float Wrap360(float degrees) {
  // fmod keeps the sign of its input, so -30 stays -30 here and becomes 330 on the next line.
  float r = std::fmod(degrees, 360.0f);
  if (r < 0) r += 360.0f;
  // A tiny negative such as -1e-9 rounds to exactly 360 when 360 is added, so the upper end is
  // tested after the addition.
  if (r >= 360.0f) r = 0;
  return r + 0.0f;
}

// v must be unit length, since 0.9 is compared with x directly. An axis well away from v keeps the
// cross product from vanishing: (1, 0, 0) picks up and gives (0, 0, 1).
Vector3 AnyPerpendicular(Vector3 v) {
  const Vector3 other = std::fabs(v.x) < 0.9f ? Vector3::right() : Vector3::up();
  return Vector3::Cross(v, other).normalized();
}

}  // namespace

// The product of three unit quaternions is itself unit, so no normalising is needed. Euler(0, 90,
// 0) gives about (0, 0.707, 0, 0.707).
Quaternion Quaternion::Euler(float x, float y, float z) {
  const float hx = x * 0.5f * Mathf::Deg2Rad, hy = y * 0.5f * Mathf::Deg2Rad,
              hz = z * 0.5f * Mathf::Deg2Rad;
  const float sx = std::sin(hx), cx = std::cos(hx);
  const float sy = std::sin(hy), cy = std::cos(hy);
  const float sz = std::sin(hz), cz = std::cos(hz);
  // qy * qx * qz multiplied out.
  return {cy * sx * cz + sy * cx * sz,
          sy * cx * cz - cy * sx * sz,
          cy * cx * sz - sy * sx * cz,
          cy * cx * cz + sy * sx * sz};
}

// With R = Ry * Rx * Rz: R(1,2) = -sin(x), R(0,2) = sin(y)cos(x), R(2,2) = cos(y)cos(x),
// R(1,0) = cos(x)sin(z), R(1,1) = cos(x)cos(z).
Vector3 Quaternion::eulerAngles() const {
  // The matrix elements below assume unit length.
  const Quaternion q = normalized();
  const float r02 = 2 * (q.x * q.z + q.w * q.y);
  const float r22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  const float r12 = 2 * (q.y * q.z - q.w * q.x);
  const float r10 = 2 * (q.x * q.y + q.w * q.z);
  const float r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  // The root is never negative, which keeps pitch within -90..90. Using atan2 avoids an asin whose
  // argument rounding could push past 1.
  const float cosX = std::sqrt(r02 * r02 + r22 * r22);
  const float ex = std::atan2(-r12, cosX);
  float ey, ez;
  // r02, r22, r10 and r11 all shrink with cos(x). Within about 0.06 degrees of vertical, rounding
  // would dominate their ratios.
  if (cosX > 1e-3f) {
    ey = std::atan2(r02, r22);
    ez = std::atan2(r10, r11);
  } else {
    // Looking straight up or down: yaw and roll turn about the same axis; keep it all in yaw.
    const float r20 = 2 * (q.x * q.z - q.w * q.y);
    const float r00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    // With roll taken as 0, r00 is cos(y) and r20 is -sin(y) whatever the pitch. Euler(90, 30, 10)
    // therefore reads back as about (90, 20, 0).
    ey = std::atan2(-r20, r00);
    ez = 0;
  }
  return {Wrap360(ex * Mathf::Rad2Deg), Wrap360(ey * Mathf::Rad2Deg), Wrap360(ez * Mathf::Rad2Deg)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
  const Quaternion q = normalized();
  // Rounding can leave w just outside -1..1, where acos returns NaN.
  const float w = Mathf::Clamp(q.w, -1.0f, 1.0f);
  angle = 2.0f * std::acos(w) * Mathf::Rad2Deg;
  const float s = std::sqrt(1.0f - w * w);
  // s is the sine of the half angle and the length of the vector part. Near zero no axis can be
  // recovered from it; w near -1 also lands here, with an angle near 360.
  if (s < 1e-6f) {
    axis = Vector3::right();
  } else {
    axis = Vector3(q.x / s, q.y / s, q.z / s);
  }
}

// The three axes are the columns of the rotation matrix; mRC below is row R, column C.
Quaternion Quaternion::FromAxes(Vector3 xAxis, Vector3 yAxis, Vector3 zAxis) {
  const float m00 = xAxis.x, m10 = xAxis.y, m20 = xAxis.z;
  const float m01 = yAxis.x, m11 = yAxis.y, m21 = yAxis.z;
  const float m02 = zAxis.x, m12 = zAxis.y, m22 = zAxis.z;
  const float trace = m00 + m11 + m22;
  Quaternion q;
  // Pick the largest of w, x, y, z to divide by, so the square root never nears zero.
  if (trace > 0) {
    // For a rotation matrix trace + 1 is 4w², so s is 4w and w is above 0.5 here. The identity has
    // trace 3, giving s = 4 and w = 1.
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    // The same idea with s = 4x. A half turn about x has diagonal (1, -1, -1), so s = 4 and the
    // result is (1, 0, 0, 0).
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  // Takes out rounding and slight errors in the axes.
  return Normalize(q);
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
  const Vector3 z = forward.normalized();
  if (z.sqrMagnitude() == 0) return identity();
  // Up cross forward is right in this world. upwards need not be unit or perpendicular to forward,
  // hence the normalising.
  const Vector3 x = Vector3::Cross(upwards, z).normalized();
  // The cross product vanishes when upwards is zero or parallel to forward, leaving roll
  // undefined.
  if (x.sqrMagnitude() == 0) return FromToRotation(Vector3::forward(), z);
  // z and x are perpendicular unit vectors, so their cross product is already a unit up axis.
  return FromAxes(x, Vector3::Cross(z, x), z);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  const Vector3 a = from.normalized(), b = to.normalized();
  if (a.sqrMagnitude() == 0 || b.sqrMagnitude() == 0) return identity();
  const float d = Vector3::Dot(a, b);
  if (d >= 1.0f - 1e-7f) return identity();
  // For opposite directions both the cross product and 1 + d approach zero, so the half-way
  // formula has no axis to offer; any perpendicular one serves.
  if (d <= -1.0f + 1e-6f) return AngleAxis(180.0f, AnyPerpendicular(a));
  // Half-way quaternion: (a x b, 1 + a.b) has half the angle between a and b.
  const Vector3 c = Vector3::Cross(a, b);
  // From right to up, c is (0, 0, 1) and d is 0, which normalises to a 90 degree turn about z.
  return Normalize({c.x, c.y, c.z, 1.0f + d});
}

// Takes the angle of the relative rotation. Dropping the sign of w makes q and -q count as equal
// and caps the result at 180; atan2 stays accurate for small angles.
float Quaternion::Angle(Quaternion a, Quaternion b) {
  const Quaternion r = Inverse(a) * b;
  const float v = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
  return 2.0f * std::atan2(v, std::fabs(r.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float d = Dot(a, b);
  // b and -b are the same rotation, and the one with a non-negative dot product lies on the
  // shorter arc.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  float wa, wb;
  // Dividing by sin(theta) would lose precision here. The threshold corresponds to rotations about
  // 3.6 degrees apart.
  if (d > 0.9995f) {
    wa = 1.0f - t;  // nearly equal: sin ratios tend to the linear weights
    wb = t;
  } else {
    const float theta = std::acos(Mathf::Min(d, 1.0f));
    const float s = std::sin(theta);
    // Halfway between rotations 90 degrees apart, theta is 45 degrees and both weights are about
    // 0.541.
    wa = std::sin((1.0f - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  // Also restores unit length after the linear weights, which cut across the arc.
  return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                    a.w * wa + b.w * wb});
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
  // Negating b's weight selects the shorter arc, as the flip in SlerpUnclamped does.
  const float sign = Dot(a, b) < 0 ? -1.0f : 1.0f;
  const float wa = 1.0f - t, wb = t * sign;
  return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                    a.w * wa + b.w * wb});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  // Arriving returns to itself, so loops that wait for equality end.
  if (angle == 0 || maxDegreesDelta >= angle) return to;
  // The step becomes a fraction of the whole angle: 30 of 90 degrees gives t = 1/3. A negative
  // delta gives a negative t, which extrapolates away from to.
  return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

std::ostream& operator<<(std::ostream& out, Quaternion q) {
  return out << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

}  // namespace cantoss
