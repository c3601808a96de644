#pragma once
// A sphere collider of radius metres around center (local units). A non-uniform scale
// takes its largest axis for the radius.
#include "platform/physics3d/Collider.h"

namespace cantoss::physics3d {

class SphereCollider : public Collider {
 public:
  Stamped<Vector3, FieldEdits> center;
  Stamped<float, FieldEdits> radius = 0.5f;

  detail::ShapeDesc shapeDesc() const override;
};

}  // namespace cantoss::physics3d
