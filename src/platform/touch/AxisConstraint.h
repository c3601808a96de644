#pragma once
// Limits dragged motion along one axis: a DragUpdater on the same object passes every
// destination through each enabled AxisConstraint there, in component order, before moving
// the object. The axis and the limits are those of relativeTo (its local axes and units),
// or of the world when none is set; minimum = maximum pins the coordinate (a prize kept at
// one height over the table).
#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"
#include "platform/math/Math.h"

namespace cantoss::touch {

enum class Axis { X, Y, Z };

class AxisConstraint : public Component {
 public:
  Axis axis = Axis::Y;
  Ref<Transform> relativeTo;
  float minimum = 0.0f;
  float maximum = 0.0f;

  // worldPoint with its coordinate on the axis clamped into [minimum, maximum] (the limits
  // may be given either way round).
  Vector3 Apply(Vector3 worldPoint) const;
};

}  // namespace cantoss::touch
