#pragma once
// What a 2D collider's shape is, before the object's scale, as the world needs it.
#include "platform/math/Math.h"

namespace cantoss::physics2d::detail {

struct Shape2D {
  enum class Kind { Box, Circle };
  Kind kind = Kind::Box;
  Vector2 size = Vector2(1, 1);  // Box: full width and height, metres
  float radius = 0.5f;           // Circle, metres
};

}  // namespace cantoss::physics2d::detail
