#pragma once
// Turns finger motion into positions on a plane: while fingers hold the object, the point
// where the ray through their centre meets `plane` (or, without a plane, the screenDepth
// conversion), plus `offset`, passed through the object's AxisConstraints, becomes its
// destination. A RigidbodyChaser on the object chases it; without one the Transform is
// placed there at once.
//
// The fingers are those holding the FingerSelectable on the same object when it has one
// (so the object moves only while picked up), otherwise every touching finger that did not
// start over blocking user interface.
//
// Timing: at the end of input in OnFrameBegin (Input::onUpdate), so this frame's physics
// steps already chase the new destination. A point that does not convert (the plane
// behind the camera) keeps the last destination.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/math/Math.h"
#include "platform/touch/Finger.h"
#include "platform/touch/ScreenDepth.h"
#include "platform/touch/TouchPlane.h"

namespace cantoss::touch {

class DragUpdater : public Component {
 public:
  Ref<TouchPlane> plane;
  ScreenDepth screenDepth;
  Vector3 offset;
  bool ignoreStartedOverGui = true;

  void SetPlane(TouchPlane* p) { plane = Ref<TouchPlane>(p); }
  bool isDragging() const { return _dragging; }
  Vector3 destination() const { return _destination; }
  // The fingers that drive it this frame.
  std::vector<Finger*> fingers() const;

 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnInputUpdate();
  void Stop();
  bool _dragging = false;
  Vector3 _destination;
};

}  // namespace cantoss::touch
