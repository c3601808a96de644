/*
 * Intersects rays with planes and boxes, and prints these shapes and rectangles as text. Both
 * tests solve for a parameter along ray.direction, which is a world distance only for a unit
 * direction.
 */
#include "platform/math/Geometry.h"

#include <ostream>

#include "platform/math/Rect.h"

namespace cantoss {

bool Plane::Raycast(const Ray& ray, float& enter) const {
  const float along = Vector3::Dot(ray.direction, normal);
  // For the plane y = 2 (normal up, distance -2) and a ray going down from y = 5, along is -1,
  // height is -5 + 2 = -3 and enter is 3.
  const float height = -Vector3::Dot(ray.origin, normal) - distance;
  if (Mathf::Approximately(along, 0.0f)) {
    enter = 0;
    return false;
  }
  enter = height / along;
  return enter > 0;
}

// Slab test: the ray's parameter range inside each pair of faces, intersected.
bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
  const Vector3 lo = min(), hi = max();
  float tNear = -Mathf::Infinity, tFar = Mathf::Infinity;
  for (int axis = 0; axis < 3; ++axis) {
    const float o = ray.origin[axis], d = ray.direction[axis];
    if (std::fabs(d) < 1e-12f) {
      // Parallel to this slab: inside it everywhere or nowhere.
      if (o < lo[axis] || o > hi[axis]) return false;
      continue;
    }
    float t0 = (lo[axis] - o) / d, t1 = (hi[axis] - o) / d;
    // A negative direction component meets the high face first, so the pair is put in order.
    if (t0 > t1) {
      const float t = t0;
      t0 = t1;
      t1 = t;
    }
    tNear = Mathf::Max(tNear, t0);
    tFar = Mathf::Min(tFar, t1);
    if (tNear > tFar) return false;
  }
  // The whole overlap lies behind the origin.
  if (tFar < 0) return false;
  distance = Mathf::Max(tNear, 0.0f);
  return true;
}

std::ostream& operator<<(std::ostream& out, const Ray& r) {
  return out << "Origin: " << r.origin << ", Dir: " << r.direction;
}
std::ostream& operator<<(std::ostream& out, const Plane& p) {
  return out << "(normal:" << p.normal << ", distance:" << p.distance << ')';
}
std::ostream& operator<<(std::ostream& out, const Bounds& b) {
  return out << "Center: " << b.center << ", Extents: " << b.extents;
}
std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "(x:" << r.x << ", y:" << r.y << ", width:" << r.width << ", height:" << r.height
             << ')';
}

}  // namespace cantoss
