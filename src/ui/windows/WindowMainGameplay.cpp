/*
 * Switches the steps panel on and off, and registers that switch by name together with the
 * window's two scene references.
 */
#include "ui/windows/WindowMainGameplay.h"

#include "platform/engine/Registration.h"
#include "platform/ui/RectTransform.h"

namespace cantoss {

void WindowMainGameplay::SetPanelObjectState(bool state) {
  // An unassigned or destroyed panel makes the call do nothing.
  if (ui::RectTransform* panel = stepsPanel.get()) panel->gameObject().SetActive(state);
}

CANTOSS_TYPE(WindowMainGameplay) {
  t.Base<WindowBase>();
  t.Field("sequenceUIController", &WindowMainGameplay::sequenceUIController);
  t.Field("stepsPanel", &WindowMainGameplay::stepsPanel);
  t.Method("SetPanelObjectState", &WindowMainGameplay::SetPanelObjectState);
}

}  // namespace cantoss
