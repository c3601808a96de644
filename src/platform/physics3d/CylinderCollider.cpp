/*
 * Describes a cylinder collider to the physics world as a one-shape desc built from its current
 * fields, and registers those fields under their names with the type system.
 */
#include "platform/physics3d/CylinderCollider.h"

#include "platform/engine/Registration.h"

namespace cantoss::physics3d {

detail::ShapeDesc CylinderCollider::shapeDesc() const {
  return {detail::ShapeDesc::Kind::Cylinder, 1, center, {radius, height, 0}};
}

CANTOSS_TYPE(CylinderCollider) {
  t.Base<Collider>();
  t.FullName("cantoss.physics3d.CylinderCollider");
  t.Field("center", &CylinderCollider::center);
  t.Field("radius", &CylinderCollider::radius);
  t.Field("height", &CylinderCollider::height);
}

}  // namespace cantoss::physics3d
