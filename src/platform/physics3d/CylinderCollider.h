#pragma once
// A cylinder collider (the can): flat ends, standing on the local y axis, radius metres
// around it and height metres from end to end, centred at center. The radius scales with
// the larger of the x and z scales.
#include "platform/physics3d/Collider.h"

namespace cantoss::physics3d {

class CylinderCollider : public Collider {
 public:
  Stamped<Vector3, FieldEdits> center;
  Stamped<float, FieldEdits> radius = 0.5f;
  Stamped<float, FieldEdits> height = 2.0f;

  detail::ShapeDesc shapeDesc() const override;
};

}  // namespace cantoss::physics3d
