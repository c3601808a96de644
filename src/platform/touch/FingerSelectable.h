#pragma once
// Makes an object pickable by finger: a FingerSelector selects it when a finger goes down
// on one of its colliders (or a collider below it), and it stays selected while that finger
// is held. Lifting the last selecting finger deselects it (unless deselectOnUp is false);
// so does disabling it.
//
// Events, raised in OnFrameBegin as the fingers change: onSelected when it becomes
// selected (with the finger; nullptr when selected from code), onSelectedFingerUp when a
// selecting finger lifts (before the deselection that lift causes), onDeselected when it
// stops being selected. Its selector then raises its own select and deselect events.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/touch/Finger.h"

namespace cantoss::touch {

class FingerSelector;

class FingerSelectable : public Component {
 public:
  bool deselectOnUp = true;

  Event<Finger*> onSelected;
  Event<Finger*> onSelectedFingerUp;
  Event<> onDeselected;

  bool isSelected() const { return _selected; }
  // The fingers holding it this frame (touching, or lifted this frame), in the order they
  // selected it.
  std::vector<Finger*> selectingFingers() const;
  // The selector it was selected through, or nullptr.
  FingerSelector* selectedBy() const;

  // Selects it with a finger (or none) on behalf of a selector (or none). A further finger
  // on an already selected object joins the holding fingers without a new onSelected.
  // Nothing happens while it is not active and enabled.
  void Select(Finger* finger, FingerSelector* selector);
  // Nothing when it is not selected.
  void Deselect();

 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnFingerUp(Finger* finger);
  bool _selected = false;
  std::vector<Ref<Finger>> _fingers;
  Ref<FingerSelector> _selector;
};

}  // namespace cantoss::touch
