#pragma once
// WindowMainGameplay: the window of the bomb-sequence minigame, holding its row of step
// images and the panel around them.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "ui/windows/WindowBase.h"

namespace cantoss {

class RectTransform;

class WindowMainGameplay : public WindowBase {
 public:
  // The scene's BombSequenceUIController (a match component; the UI library cannot name
  // its class). Scene data: {"ref": "id", "component": "BombSequenceUIController"}.
  Ref<Component> sequenceUIController;
  // The panel holding the steps.
  Ref<RectTransform> stepsPanel;

  Component* SequenceUIController() const { return sequenceUIController.get(); }
  // Activates or deactivates the panel's scene object.
  void SetPanelObjectState(bool state);
};

}  // namespace cantoss
