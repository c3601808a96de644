/*
 * Passes a window name to WindowHooks to show or hide it, and lets the list go on at once without
 * waiting for the window to open or close.
 */
#include "platform/script/actions/ActionShowWindow.h"

#include "platform/script/ScriptCodecs.h"
#include "platform/script/WindowHooks.h"

namespace cantoss::script {

bool ActionShowWindow::InstantExecute(GameObject*, const ActionSequence&, int) {
  if (show) {
    WindowHooks::Show(windowName);
  } else {
    WindowHooks::Hide(windowName);
  }
  return true;
}

// The name is required for hiding as well as for showing.
std::string ActionShowWindow::Validate(int, int) const { return windowName.empty() ? "windowName: empty" : ""; }

CANTOSS_TYPE(ActionShowWindow) {
  t.Base<Action>();
  t.FullName("cantoss.script.ActionShowWindow");
  t.Field("windowName", &ActionShowWindow::windowName);
  t.Field("show", &ActionShowWindow::show);
}

}  // namespace cantoss::script
