/*
 * Provides a small two-float value type with arithmetic, products, lengths, angles and stepping
 * helpers. Operators and static functions return new values, while the compound assignments and
 * the member Normalize change the object itself. Limits are mostly tested on squared lengths, and
 * a root is taken once a rescale is needed. SmoothDamp and stream output are declared here without
 * a body.
 */
#pragma once
// 2D vector: screen points (pixels, y up), UI positions, 2D physics (metres).
#include <cmath>
#include <iosfwd>

#include "platform/math/Mathf.h"

namespace cantoss {

// Keeps no invariant: components may hold whatever floats they are given, so functions that need a
// direction deal with the zero vector themselves.
struct Vector2 {
  float x = 0, y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
  static constexpr Vector2 up() { return {0, 1}; }
  static constexpr Vector2 down() { return {0, -1}; }
  static constexpr Vector2 left() { return {-1, 0}; }
  static constexpr Vector2 right() { return {1, 0}; }

  // Index 0 is x and every other index is y; there is no range check.
  constexpr float& operator[](int i) { return i == 0 ? x : y; }
  constexpr float operator[](int i) const { return i == 0 ? x : y; }

  // Needs no square root, so it is constexpr and suits comparisons against a squared limit.
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(x * x + y * y); }
  // Unit length; vectors shorter than 1e-5 become zero.
  Vector2 normalized() const {
    // Measured once and used for both components: (3, 4) has length 5 and becomes (0.6, 0.8). The
    // threshold keeps tiny lengths out of the division.
    const float m = magnitude();
    return m > 1e-5f ? Vector2(x / m, y / m) : zero();
  }
  void Normalize() { *this = normalized(); }
  static Vector2 Normalize(Vector2 v) { return v.normalized(); }

  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr Vector2& operator/=(float s) { x /= s; y /= s; return *this; }
  // Component-wise.
  constexpr Vector2& operator*=(Vector2 o) { x *= o.x; y *= o.y; return *this; }

  // Exact comparison; use Approximately for computed values.
  friend constexpr bool operator==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
  // A NaN component makes a vector unequal even to itself.
  friend constexpr bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }
  friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
  friend constexpr Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
  // Multiplies component by component; Dot gives the scalar product.
  friend constexpr Vector2 operator*(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  // A zero divisor is not tested and follows float rules, giving infinity or NaN.
  friend constexpr Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
  friend constexpr Vector2 operator/(Vector2 a, Vector2 b) { return {a.x / b.x, a.y / b.y}; }

  // tolerance is an absolute distance, squared to match sqrMagnitude. Near 1000 neighbouring
  // floats are about 6e-5 apart, so coordinates that large need a wider tolerance than the
  // default.
  static bool Approximately(Vector2 a, Vector2 b, float tolerance = 1e-5f) {
    return (a - b).sqrMagnitude() <= tolerance * tolerance;
  }
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  // z of the 3D cross product: positive when b is counter-clockwise of a.
  static constexpr float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  // t outside 0..1 extrapolates: from (0, 0) to (10, 0), t = 1.5 gives (15, 0).
  static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  // Returns target itself on arrival, so loops that wait for equality end. A negative
  // maxDistanceDelta moves away from target.
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    const Vector2 d = target - current;
    const float sqr = d.sqrMagnitude();
    // The zero test prevents a division by zero below. The sign test is needed because squaring
    // hides it: a delta of -5 at distance 3 would otherwise count as arrival.
    if (sqr == 0 || (maxDistanceDelta >= 0 && sqr <= maxDistanceDelta * maxDistanceDelta))
      return target;
    // Going from (0, 0) to (10, 0) with a delta of 3 scales d by 0.3 and lands on (3, 0).
    return current + d * (maxDistanceDelta / std::sqrt(sqr));
  }
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  // Unsigned angle between the two directions, degrees 0..180; 0 if either is zero.
  static float Angle(Vector2 from, Vector2 to) {
    if (from.sqrMagnitude() == 0 || to.sqrMagnitude() == 0) return 0;
    // Cross and dot both carry the product of the two lengths, which cancels in atan2, so neither
    // input has to be normalised. (1, 0) and (0, 2) give atan2(2, 0), which is 90 degrees.
    return std::atan2(std::fabs(Cross(from, to)), Dot(from, to)) * Mathf::Rad2Deg;
  }
  // Degrees -180..180, positive counter-clockwise (from x towards y).
  static float SignedAngle(Vector2 from, Vector2 to) {
    if (from.sqrMagnitude() == 0 || to.sqrMagnitude() == 0) return 0;
    // Keeping the sign of the cross product gives the turning direction: (1, 0) to (0, -1) is -90.
    return std::atan2(Cross(from, to), Dot(from, to)) * Mathf::Rad2Deg;
  }
  static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
    const float sqr = v.sqrMagnitude();
    // A zero vector leaves here, so the division below has a non-zero length. With maxLength 5,
    // (6, 8) goes on and is halved to (3, 4).
    if (sqr <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(sqr));
  }
  // Works on each axis separately, so the result may equal neither input: (1, 5) and (3, 2) give
  // (1, 2). Paired with Max it yields the corners of a bounding box.
  static constexpr Vector2 Min(Vector2 a, Vector2 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
  }
  static constexpr Vector2 Max(Vector2 a, Vector2 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
  }
  // Rotated 90 degrees counter-clockwise.
  static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
  // normal must be unit length, or the reflected part is scaled by its squared length. (1, -1)
  // against (0, 1) gives (1, 1); flipping normal changes nothing.
  static constexpr Vector2 Reflect(Vector2 direction, Vector2 normal) {
    return direction - normal * (2.0f * Dot(normal, direction));
  }
  // currentVelocity is read and rewritten by each call, so the caller keeps one per followed value
  // and passes it back unchanged.
  static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime);
};

std::ostream& operator<<(std::ostream& out, Vector2 v);

}  // namespace cantoss
