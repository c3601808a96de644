/*
 * Routes pointer clicks through Press, so a finger and a direct call meet the same interactable
 * check before onClick.
 */
#include "platform/ui/Button.h"

#include "platform/engine/Registration.h"

namespace cantoss::ui {

void Button::Press() {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(ui::PointerEventData&) { Press(); }

CANTOSS_TYPE(Button) {
  t.Base<Selectable>();
  t.Field("onClick", &Button::onClick);
  t.Method("Press", &Button::Press);
}

}  // namespace cantoss::ui
