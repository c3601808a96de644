/*
 * Describes the box to the physics world in local units, unscaled, and registers its two fields
 * under the shared Collider base.
 */
#include "platform/physics3d/BoxCollider.h"

#include "platform/engine/Registration.h"

namespace cantoss::physics3d {

detail::ShapeDesc BoxCollider::shapeDesc() const {
  return {detail::ShapeDesc::Kind::Box, 1, center, size};
}

CANTOSS_TYPE(BoxCollider) {
  t.Base<Collider>();
  t.FullName("cantoss.physics3d.BoxCollider");
  t.Field("center", &BoxCollider::center);
  t.Field("size", &BoxCollider::size);
}

}  // namespace cantoss::physics3d
