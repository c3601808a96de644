#pragma once
// ArrowWorldPanel: the aiming arrow drawn on the table, and the power it stands for. Its
// pivot (ArrowDirectionTransform) turns so that its up axis is the throw direction; its
// body (pullArrowTransform) grows from 0 to maxDistance canvas units with the power.
//
// The body's rectangle is what the rest of the game sets; what a player sees is drawn from
// it: the shaft stretches from the body's base (its pivot) over its whole height and the
// head sits at its tip. The panel's object is scaled as a world-space canvas is (0.01: a
// canvas unit is a centimetre), so everything below it is in canvas units. An empty body
// (height 0) shows nothing at all: an arrow drawn empty is an arrow gone.
#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"
#include "platform/math/Math.h"
#include "platform/ui/RectTransform.h"

namespace cantoss {

class ArrowWorldPanel : public Component {
 public:
  // The arrow's body; its height is the drawn length.
  Ref<ui::RectTransform> pullArrowTransform;
  // Height of the arrow's body at full power, canvas units.
  float maxDistance = 108.6064f;
  // The drawn parts (optional, children of the body): the shaft, a mesh one unit long along
  // its local y and centred on its origin, and the head, centred on the tip.
  Ref<Transform> shaftTransform;
  Ref<Transform> headTransform;

  // The pivot of the arrow (scene data; the panel's own transform when not set). Its up
  // axis is the throw direction.
  Transform* ArrowDirectionTransform() const;
  // Current power, 0..1: what a release throws with.
  float UnitInterval() const { return _unitInterval; }

  // The world up axis of ArrowDirectionTransform, unit length.
  Vector3 GetForceDirection() const;
  void OverrideRatioValue(float f) { _unitInterval = f; }
  // Keeps the body's width and makes its height maxDistance * newSize, and draws it.
  void ChangePullArrowRectY(float newSize);
  // The length drawn now, canvas units from the body's base to the tip (0: nothing shown).
  float DrawnLength() const;

  struct Registration;

 public:
  // Draws the body as the scene left it.
  void Start() override;

 private:
  void Draw();

  Ref<Transform> _arrowDirectionTransform;
  float _unitInterval = 0.0f;
};

}  // namespace cantoss
