/*
 * Clamps one coordinate of a point in the chosen space, then takes the point back to world space.
 */
#include "platform/touch/AxisConstraint.h"

#include "platform/engine/Registration.h"

namespace cantoss::touch {

Vector3 AxisConstraint::Apply(Vector3 worldPoint) const {
  const Transform* space = relativeTo.get();
  Vector3 p = space != nullptr ? space->InverseTransformPoint(worldPoint) : worldPoint;
  const int i = static_cast<int>(axis);
  // The limits are sorted first, so with minimum 5 and maximum 2 a coordinate of 7 becomes 5 and 1
  // becomes 2.
  p[i] = Mathf::Clamp(p[i], Mathf::Min(minimum, maximum), Mathf::Max(minimum, maximum));
  return space != nullptr ? space->TransformPoint(p) : p;
}

CANTOSS_TYPE(AxisConstraint) {
  t.Base<Component>();
  t.FullName("cantoss.touch.AxisConstraint");
  t.Enum<Axis>({{"X", 0}, {"Y", 1}, {"Z", 2}});
  t.Field("axis", &AxisConstraint::axis);
  t.Field("relativeTo", &AxisConstraint::relativeTo);
  t.Field("minimum", &AxisConstraint::minimum);
  t.Field("maximum", &AxisConstraint::maximum);
}

}  // namespace cantoss::touch
