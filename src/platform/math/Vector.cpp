/*
 * Implements the longer vector operations: damped following, turning and blending of directions,
 * building a perpendicular pair, and printing. Both SmoothDamp functions run one template, and the
 * caller carries the velocity from one call to the next. Vector3::RotateTowards steps through
 * SlerpUnclamped, which turns vectors with a Quaternion; both fall back to linear movement when a
 * vector is too short to have a direction.
 */
#include <ostream>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace cantoss {

namespace {

// Some unit vector perpendicular to v (v non-zero).
Vector3 AnyPerpendicular(Vector3 v) {
  // The limit scales with the length of v, so v need not be unit: (5, 0, 0) fails 5 < 4.5 and uses
  // up.
  const Vector3 other = std::fabs(v.x) < 0.9f * v.magnitude() ? Vector3::right() : Vector3::up();
  return Vector3::Cross(v, other).normalized();
}

// The vector spring of Mathf::SmoothDamp, limited by the length of the change.
template <typename V>
V SmoothDampVector(V current, V target, V& currentVelocity, float smoothTime, float maxSpeed,
                   float deltaTime) {
  // Written as a negation so that NaN is caught too. Position and velocity are then left as they
  // were.
  if (!(deltaTime > 0)) return current;
  // Keeps omega finite when smoothTime is zero or negative.
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Approximates exp(-x) without calling it: x = 1 gives 0.3683 against 0.3679.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const V originalTarget = target;
  // Limiting the length of the gap, not each component, keeps the direction of travel. target is
  // then moved to match, so the real one is saved first.
  const V change = V::ClampMagnitude(current - target, maxSpeed * smoothTime);
  target = current - change;
  const V temp = (currentVelocity + change * omega) * deltaTime;
  currentVelocity = (currentVelocity - temp * omega) * decay;
  // On one axis, going from 0 to 10 at rest with smoothTime 0.2 and deltaTime 0.1: x = 1, change
  // and temp are both -10, and output is 10 - 20 * 0.3683, about 2.63.
  V output = target + (change + temp) * decay;
  // A positive dot product means the step went past the real target, so it stops there with no
  // velocity left to carry it on.
  if (V::Dot(originalTarget - current, output - originalTarget) > 0) {
    output = originalTarget;
    currentVelocity = V::zero();
  }
  return output;
}

}  // namespace

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
  return SmoothDampVector(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
  return SmoothDampVector(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

// Direction turns at an even rate while length changes linearly. From (2, 0, 0) to (0, 0, 4) at t
// = 0.5 the length is 3 and the result about (2.12, 0, 2.12).
Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
  const float la = a.magnitude(), lb = b.magnitude();
  if (la < 1e-6f || lb < 1e-6f) return LerpUnclamped(a, b, t);
  const Vector3 ua = a / la, ub = b / lb;
  const float length = la + (lb - la) * t;
  const float angle = Angle(ua, ub);
  // The cross product of nearly equal directions is too small to give a reliable axis.
  if (angle < 1e-4f) return LerpUnclamped(ua, ub, t).normalized() * length;
  Vector3 axis = Cross(ua, ub);
  if (axis.sqrMagnitude() < 1e-12f) axis = AnyPerpendicular(ua);  // opposite: any great circle
  return (Quaternion::AngleAxis(angle * t, axis) * ua) * length;
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxDegreesDelta,
                               float maxMagnitudeDelta) {
  const float lc = current.magnitude(), lt = target.magnitude();
  if (lc < 1e-6f || lt < 1e-6f) return MoveTowards(current, target, maxMagnitudeDelta);
  // Length and direction advance separately, each by its own limit.
  const float length = Mathf::MoveTowards(lc, lt, maxMagnitudeDelta);
  const float angle = Angle(current, target);
  if (angle < 1e-4f || maxDegreesDelta >= angle) {
    // Arriving returns target itself, so loops that wait for equality end.
    return length == lt ? target : target * (length / lt);
  }
  const float step = Mathf::Min(angle, maxDegreesDelta);
  // Both inputs are unit length, so the slerp affects direction alone and length is applied
  // afterwards. A negative step turns away from target.
  return SlerpUnclamped(current / lc, target / lt, step / angle).normalized() * length;
}

// Works in place, and normal has to be settled first because tangent is projected onto its plane.
// A zero normal becomes forward.
void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent) {
  normal = normal.normalized();
  if (normal.sqrMagnitude() == 0) normal = forward();
  tangent = ProjectOnPlane(tangent, normal).normalized();
  // Nothing is left of a tangent that was zero or parallel to normal, so a perpendicular is made
  // up.
  if (tangent.sqrMagnitude() == 0) tangent = AnyPerpendicular(normal);
}

std::ostream& operator<<(std::ostream& out, Vector2 v) {
  return out << '(' << v.x << ", " << v.y << ')';
}
std::ostream& operator<<(std::ostream& out, Vector3 v) {
  return out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}
std::ostream& operator<<(std::ostream& out, Vector4 v) {
  return out << '(' << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ')';
}

}  // namespace cantoss
