#pragma once
// A box collider: size metres along the Transform's axes, centred at center (local units,
// both scaled by the Transform). Negative sizes count as their absolute value.
#include "platform/physics3d/Collider.h"

namespace cantoss::physics3d {

class BoxCollider : public Collider {
 public:
  Stamped<Vector3, FieldEdits> center;
  Stamped<Vector3, FieldEdits> size = Vector3::one();

  detail::ShapeDesc shapeDesc() const override;
};

}  // namespace cantoss::physics3d
