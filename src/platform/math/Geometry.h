#pragma once
// Rays, planes and axis-aligned boxes in world space (metres).
#include <iosfwd>

#include "platform/math/Mathf.h"
#include "platform/math/Vector3.h"

namespace cantoss {

// A half-line. The constructor normalises direction, so GetPoint takes a distance.
struct Ray {
  Vector3 origin;
  Vector3 direction = Vector3::forward();

  constexpr Ray() = default;
  Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.normalized()) {}

  constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The points p with Dot(normal, p) + distance == 0; normal is unit length, so distance is
// the plane's signed distance from the origin measured against the normal.
struct Plane {
  Vector3 normal = Vector3::up();
  float distance = 0;

  constexpr Plane() = default;
  // Through inPoint; inNormal need not be unit (a zero normal gives a degenerate plane).
  Plane(Vector3 inNormal, Vector3 inPoint)
      : normal(inNormal.normalized()), distance(-Vector3::Dot(normal, inPoint)) {}
  Plane(Vector3 inNormal, float d) : normal(inNormal.normalized()), distance(d) {}
  // Through three points; the normal follows Cross(b - a, c - a).
  Plane(Vector3 a, Vector3 b, Vector3 c)
      : Plane(Vector3::Cross(b - a, c - a), a) {}

  // Signed: positive on the side the normal points to.
  constexpr float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
  constexpr bool GetSide(Vector3 p) const { return GetDistanceToPoint(p) > 0; }
  constexpr bool SameSide(Vector3 a, Vector3 b) const { return GetSide(a) == GetSide(b); }
  constexpr Vector3 ClosestPointOnPlane(Vector3 p) const {
    return p - normal * GetDistanceToPoint(p);
  }
  constexpr Plane flipped() const { return FromRaw(-normal, -distance); }
  constexpr void Flip() { *this = flipped(); }
  constexpr void Translate(Vector3 offset) { distance -= Vector3::Dot(normal, offset); }

  // enter is the distance along the ray to the plane (negative when the plane is behind);
  // returns true only for a hit in front. A ray parallel to the plane gives false and 0.
  bool Raycast(const Ray& ray, float& enter) const;

 private:
  static constexpr Plane FromRaw(Vector3 n, float d) {
    Plane p;
    p.normal = n;
    p.distance = d;
    return p;
  }
};

// Axis-aligned box: center and extents (half the size, never negative for a valid box).
// Bounds{center, extents} fills the fields; FromCenterSize takes the full size.
struct Bounds {
  Vector3 center;
  Vector3 extents;

  static constexpr Bounds FromCenterSize(Vector3 center, Vector3 size) {
    return {center, size * 0.5f};
  }
  static constexpr Bounds FromMinMax(Vector3 min, Vector3 max) {
    return {(min + max) * 0.5f, (max - min) * 0.5f};
  }

  constexpr Vector3 size() const { return extents * 2.0f; }
  constexpr Vector3 min() const { return center - extents; }
  constexpr Vector3 max() const { return center + extents; }
  constexpr void SetSize(Vector3 size) { extents = size * 0.5f; }
  constexpr void SetMinMax(Vector3 min, Vector3 max) { *this = FromMinMax(min, max); }

  // The faces count as inside.
  constexpr bool Contains(Vector3 p) const {
    const Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  // Touching faces count as intersecting.
  constexpr bool Intersects(const Bounds& o) const {
    const Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z &&
           a1.z >= b0.z;
  }
  constexpr void Encapsulate(Vector3 p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
  constexpr void Encapsulate(const Bounds& o) {
    SetMinMax(Vector3::Min(min(), o.min()), Vector3::Max(max(), o.max()));
  }
  // Grows the size (not the extents) by amount on every axis.
  constexpr void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
  constexpr void Expand(Vector3 amount) { extents += amount * 0.5f; }
  // The point of the box nearest p (p itself when inside).
  constexpr Vector3 ClosestPoint(Vector3 p) const { return Vector3::Max(min(), Vector3::Min(max(), p)); }
  constexpr float SqrDistance(Vector3 p) const { return (ClosestPoint(p) - p).sqrMagnitude(); }

  // True when the ray meets the box in front of its origin; distance is how far along the
  // ray it enters (0 when the origin is inside). The ray's direction must be unit length
  // for distance to be in world units.
  bool IntersectRay(const Ray& ray) const {
    float d;
    return IntersectRay(ray, d);
  }
  bool IntersectRay(const Ray& ray, float& distance) const;

  friend constexpr bool operator==(const Bounds& a, const Bounds& b) {
    return a.center == b.center && a.extents == b.extents;
  }
  friend constexpr bool operator!=(const Bounds& a, const Bounds& b) { return !(a == b); }
};

std::ostream& operator<<(std::ostream& out, const Ray& r);
std::ostream& operator<<(std::ostream& out, const Plane& p);
std::ostream& operator<<(std::ostream& out, const Bounds& b);

}  // namespace cantoss
