#pragma once
// ArrowWorldPanel: the aiming arrow drawn on the table, and the power it stands for. Its
// pivot (ArrowDirectionTransform) turns so that its up axis is the throw direction; its
// body (pullArrowTransform) grows from 0 to maxDistance canvas units with the power.
#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"
#include "platform/math/Math.h"
#include "platform/ui/RectTransform.h"

namespace cantoss {

class ArrowWorldPanel : public Component {
 public:
  // The arrow's body; its height is the drawn length.
  Ref<RectTransform> pullArrowTransform;
  // Height of the arrow's body at full power, canvas units.
  float maxDistance = 108.6064f;

  // The pivot of the arrow (scene data; the panel's own transform when not set). Its up
  // axis is the throw direction.
  Transform* ArrowDirectionTransform() const;
  // Current power, 0..1: what a release throws with.
  float UnitInterval() const { return _unitInterval; }

  // The world up axis of ArrowDirectionTransform, unit length.
  Vector3 GetForceDirection() const;
  void OverrideRatioValue(float f) { _unitInterval = f; }
  // Keeps the body's width and makes its height maxDistance * newSize.
  void ChangePullArrowRectY(float newSize);

  struct Registration;

 private:
  Ref<Transform> _arrowDirectionTransform;
  float _unitInterval = 0.0f;
};

}  // namespace cantoss
