/*
 * Shows and hides a window through its canvas group and delivers one completion callback. Each
 * operation changes the group first and fires the callback last, so the callback already sees the
 * new state; Close runs Closed() in between.
 */
#include "ui/windows/WindowBase.h"

#include <utility>

#include "platform/engine/Registration.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace cantoss {

void WindowBase::Initialize() { gameObject().SetActive(true); }

void WindowBase::Open() {
  SetShown(true);
  FireOnComplete();
}

void WindowBase::CloseImmediate() {
  SetShown(false);
  FireOnComplete();
}

void WindowBase::Close() {
  SetShown(false);
  Closed();
  FireOnComplete();
}

void WindowBase::Closed() {}

void WindowBase::SetOnComplete(std::function<void()> onComplete) { OnComplete = std::move(onComplete); }

bool WindowBase::IsOpen() const {
  const ui::CanvasGroup* group = canvasGroup.get();
  // A half-faded window, say at opacity 0.5, is not open, nor is one whose input is already off.
  return group != nullptr && group->alpha >= 1.0f && group->interactable && group->blocksRaycasts;
}

void WindowBase::SetShown(bool shown) {
  ui::CanvasGroup* group = canvasGroup.get();
  if (group == nullptr) return;
  group->alpha = shown ? 1.0f : 0.0f;
  group->interactable = shown;
  group->blocksRaycasts = shown;
}

void WindowBase::FireOnComplete() {
  // Taken out before the call: the callback may set a new one, which must survive.
  std::function<void()> callback = std::move(OnComplete);
  // A moved-from std::function may still hold its target, so the field is emptied explicitly.
  OnComplete = nullptr;
  if (callback) callback();
}

CANTOSS_TYPE(WindowBase) {
  t.Base<Component>();
  t.Field("canvasGroup", &WindowBase::canvasGroup);
  t.Method("Open", &WindowBase::Open);
  t.Method("Close", &WindowBase::Close);
  t.Method("CloseImmediate", &WindowBase::CloseImmediate);
}

}  // namespace cantoss
