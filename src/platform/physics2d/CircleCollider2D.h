#pragma once
// A disc round the collider's offset; scaled by the larger of the Transform's x and y scale.
#include "platform/physics2d/Collider2D.h"

namespace cantoss::physics2d {

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;  // metres before scale

  detail::Shape2D shape() const override { return {detail::Shape2D::Kind::Circle, {}, radius}; }
};

}  // namespace cantoss::physics2d
