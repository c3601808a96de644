#pragma once
// WindowMainGameplay: the window of the bomb-sequence minigame, holding its row of step
// images and the panel around them.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "ui/windows/WindowBase.h"

namespace cantoss::ui {

class RectTransform;
}  // namespace cantoss::ui

namespace cantoss {

class WindowMainGameplay : public WindowBase {
 public:
  // The scene's BombSequenceUIController (a match component of the bomb puzzle, not written
  // yet; the UI library could not name its class anyway). Scene data: {"ref": "id", "component": "BombSequenceUIController"}.
  Ref<Component> sequenceUIController;
  // The panel holding the steps.
  Ref<ui::RectTransform> stepsPanel;

  Component* SequenceUIController() const { return sequenceUIController.get(); }
  // Activates or deactivates the panel's scene object.
  void SetPanelObjectState(bool state);
};

}  // namespace cantoss
