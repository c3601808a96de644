#pragma once
// Pointer events of the UI: a finger (or the mouse, pointer 0) pressing, moving and
// lifting over the UI. A component receives an event by deriving from the handler
// interface and living on the object the ray hit or on one of its parents: the nearest
// object that has a handler for the event takes it (the way a button's label passes its
// press to the button). See UiSystem.h for the routing rules.
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/math/Math.h"

namespace cantoss::ui {

struct PointerEventData {
  int pointerId = 0;
  Vector2 position;       // screen pixels, origin bottom-left
  Vector2 pressPosition;  // where the press began
  Vector2 delta;          // since the previous event of this pointer
  bool dragging = false;  // moved past the drag threshold since the press
  Ref<GameObject> pointerEnter;  // the object the ray hits now (the graphic's object)
  Ref<GameObject> pointerPress;  // the object that took the press (its down handler)
  Ref<GameObject> pointerDrag;   // the object that takes the drag events
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& event) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  // Sent to the object that took the press, wherever the pointer is lifted.
  virtual void OnPointerUp(PointerEventData& event) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  // Lifted over the same object that took the press, without a drag having begun on it.
  virtual void OnPointerClick(PointerEventData& event) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& event) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& event) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& event) = 0;
};

}  // namespace cantoss::ui
