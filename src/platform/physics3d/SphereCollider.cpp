/*
 * Turns the sphere's center and radius into a ShapeDesc and registers both fields.
 */
#include "platform/physics3d/SphereCollider.h"

#include "platform/engine/Registration.h"

namespace cantoss::physics3d {

detail::ShapeDesc SphereCollider::shapeDesc() const {
  // Axis, y and z are constant, so only center or radius edits compare unequal.
  return {detail::ShapeDesc::Kind::Sphere, 1, center, {radius, 0, 0}};
}

CANTOSS_TYPE(SphereCollider) {
  t.Base<Collider>();
  t.FullName("cantoss.physics3d.SphereCollider");
  t.Field("center", &SphereCollider::center);
  t.Field("radius", &SphereCollider::radius);
}

}  // namespace cantoss::physics3d
