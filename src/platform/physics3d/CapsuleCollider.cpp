/*
 * Hands the world a capsule description in local units, before scale, and registers the editable
 * fields.
 */
#include "platform/physics3d/CapsuleCollider.h"

#include <algorithm>

#include "platform/engine/Registration.h"

namespace cantoss::physics3d {

detail::ShapeDesc CapsuleCollider::shapeDesc() const {
  // A direction outside 0..2 is pulled to the nearest axis, so 5 gives z and -1 gives x.
  const auto axis = static_cast<uint8_t>(std::clamp(direction.value(), 0, 2));
  return {detail::ShapeDesc::Kind::Capsule, axis, center, {radius, height, 0}};
}

CANTOSS_TYPE(CapsuleCollider) {
  t.Base<Collider>();
  t.FullName("cantoss.physics3d.CapsuleCollider");
  t.Field("center", &CapsuleCollider::center);
  t.Field("radius", &CapsuleCollider::radius);
  t.Field("height", &CapsuleCollider::height);
  t.Field("direction", &CapsuleCollider::direction);
}

}  // namespace cantoss::physics3d
