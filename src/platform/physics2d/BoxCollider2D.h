#pragma once
// A rectangle, centred on the collider's offset, turned with its Transform.
#include "platform/physics2d/Collider2D.h"

namespace cantoss::physics2d {

class BoxCollider2D : public Collider2D {
 public:
  Vector2 size = Vector2(1, 1);  // full width and height, metres before scale

  detail::Shape2D shape() const override { return {detail::Shape2D::Kind::Box, size, 0}; }
};

}  // namespace cantoss::physics2d
