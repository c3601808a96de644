#pragma once
// A capsule collider: a cylinder of radius with half-sphere caps, height metres from tip
// to tip (caps included; a height below twice the radius makes a sphere), along the local
// axis `direction` (0 x, 1 y, 2 z), centred at center. The radius scales with the larger
// of the two other axes' scales.
#include "platform/physics3d/Collider.h"

namespace cantoss::physics3d {

class CapsuleCollider : public Collider {
 public:
  Stamped<Vector3, FieldEdits> center;
  Stamped<float, FieldEdits> radius = 0.5f;
  Stamped<float, FieldEdits> height = 2.0f;
  Stamped<int, FieldEdits> direction = 1;

  detail::ShapeDesc shapeDesc() const override;
};

}  // namespace cantoss::physics3d
