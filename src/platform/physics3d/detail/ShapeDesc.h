#pragma once
// What a collider component asks the world to build: one primitive in the collider's own
// space, before the Transform's scale. The world compares it each step to notice edits.
#include <cstdint>

#include "platform/math/Vector3.h"

namespace cantoss::physics3d::detail {

struct ShapeDesc {
  enum class Kind : uint8_t { Box, Sphere, Capsule, Cylinder };
  Kind kind = Kind::Box;
  uint8_t axis = 1;  // capsule direction: 0 x, 1 y, 2 z; cylinders stand on y
  Vector3 center;    // offset from the Transform's origin, local units
  // Box: full size. Sphere: x is the radius. Capsule, cylinder: x radius, y height (a
  // capsule's height counts its caps).
  Vector3 size;

  friend bool operator==(const ShapeDesc&, const ShapeDesc&) = default;
};

}  // namespace cantoss::physics3d::detail
