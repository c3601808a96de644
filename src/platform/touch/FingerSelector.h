#pragma once
// Picks world objects by finger: when a finger goes down (not over blocking user
// interface), a physics ray from the main camera through the finger finds the nearest
// collider of layerMask, and the FingerSelectable on that collider's object or above it is
// selected. The nearest collider hides what is behind it, selectable or not; trigger
// colliders are passed through unless hitTriggers.
//
// A fingertip is wider than a pixel and small objects are only a few pixels tall, so with
// pickRadius above 0 a finger that misses with its centre ray still picks a selectable lying
// within that radius on screen: rings of rays around the finger, nearest ring first, each
// ray as blind as the centre one. Up to 169 rays (some 0.2 ms) for a miss, none extra for a
// hit.
//
// Works while active and enabled (a selector is switched by activating its object).
// Switching it off selects nothing more but leaves current selections to their fingers: the
// deselect events still come when those fingers lift.
//
// With a selectionDragThreshold, what a finger goes down on is only selected once the finger
// has moved that far from where it went down (a drag has begun); a finger lifted sooner, a
// tap, selects nothing. The selection is of what lay under the finger when it went down,
// and the finger's start position is still that point.
//
// Events, raised in OnFrameBegin: onSelected / onDeselected with the selectable, after the
// selectable's own events; onNothing with the finger when it went down over no selectable.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/physics3d/Physics.h"
#include "platform/touch/FingerSelectable.h"

namespace cantoss::touch {

class FingerSelector : public Component {
 public:
  int32_t layerMask = physics3d::Physics::kDefaultRaycastLayers;
  float maxDistance = physics3d::Physics::kInfinity;  // metres along the ray
  bool hitTriggers = false;
  bool ignoreStartedOverGui = true;
  // Screen radius of the tolerant pick, as a share of the screen's shorter side (0.04 is
  // about 22 pixels in a 540 x 960 window); 0 picks along the centre ray only.
  float pickRadius = 0.0f;
  // Most objects selected at once; a further selection lets go of the oldest. 0: no limit.
  int maxSelectables = 0;
  // How far a finger must move from where it went down before what it went down on is
  // selected, as a share of the screen's height (0.02 is about 19 pixels of a 960-pixel
  // window); 0 selects as the finger goes down.
  float selectionDragThreshold = 0.0f;

  Event<FingerSelectable*> onSelected;
  Event<FingerSelectable*> onDeselected;
  Event<Finger*> onNothing;

  // The selectable under a screen point, by the same rays the fingers use, or nullptr.
  FingerSelectable* FindSelectable(Vector2 screenPosition) const;
  // Selects what is under the finger; returns it (nullptr: nothing there).
  FingerSelectable* SelectUnder(Finger& finger);
  void Select(FingerSelectable& selectable, Finger* finger);
  void DeselectAll();
  // Currently selected through this selector, oldest first.
  std::vector<FingerSelectable*> selectables() const;

 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class FingerSelectable;
  void OnFingerDown(Finger* finger);
  FingerSelectable* SelectableAlong(Vector2 screenPosition) const;
  // Selects, for a finger that has dragged past selectionDragThreshold, what it went down
  // on; forgets it when it lifts first.
  void OnFingerUpdate(Finger* finger);
  void Selected(FingerSelectable& selectable);
  void Deselected(FingerSelectable& selectable);
  std::vector<Ref<FingerSelectable>> _selected;
  // Fingers that went down on a selectable and have not dragged past the threshold yet.
  struct PendingSelection {
    Ref<Finger> finger;
    Ref<FingerSelectable> selectable;
  };
  std::vector<PendingSelection> _pending;
};

}  // namespace cantoss::touch
