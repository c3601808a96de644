#include "ui/windows/WindowBaseAnimated.h"

#include "platform/engine/Registration.h"
#include "platform/engine/Transform.h"
#include "platform/ui/CanvasGroup.h"

namespace cantoss {

void WindowBaseAnimated::Open() {
  ui::CanvasGroup* group = canvasGroup.get();
  if (group == nullptr || group->alpha > 0.0f) return;
  SetShown(true);
}

void WindowBaseAnimated::Close() {
  if (ui::CanvasGroup* group = canvasGroup.get()) group->interactable = false;
}

void WindowBaseAnimated::Closed() {
  if (GameObject* panel = windowPanel.get()) panel->transform().SetLocalScale(Vector3::one());
}

void WindowBaseAnimated::OpenEnded() { WindowBase::Open(); }

CANTOSS_TYPE(WindowBaseAnimated) {
  t.Base<WindowBase>();
  t.Field("windowPanel", &WindowBaseAnimated::windowPanel);
  t.Method("OpenEnded", &WindowBaseAnimated::OpenEnded);
  t.Method("Closed", &WindowBaseAnimated::Closed);
}

}  // namespace cantoss
