/*
 * Puts animations around showing and hiding, with _phase telling which list is being waited for.
 * Given animations, Open and Close stop the opposite list and restart their own; each completion
 * comes back to AnimationCompleted, which acts once the whole list is done. Opening then goes on
 * to OpenEnded, while closing hides the window only at that point.
 */
#include "ui/windows/WindowBaseAnimated.h"

#include "platform/engine/Registration.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/CanvasGroup.h"

namespace cantoss {

void WindowBaseAnimated::Initialize() {
  WindowBase::Initialize();
  Listen(openAnimations);
  Listen(closeAnimations);
}

// Registration may run again (a re-enabled manager): the listener is taken off first, so
// each animation tells this window once.
void WindowBaseAnimated::Listen(std::vector<Ref<tween::TweenAnimation>>& list) {
  for (const Ref<tween::TweenAnimation>& a : list) {
    if (tween::TweenAnimation* animation = a.get()) {
      animation->onComplete.RemoveListener(this, &WindowBaseAnimated::AnimationCompleted);
      animation->onComplete.AddListener(this, &WindowBaseAnimated::AnimationCompleted);
    }
  }
}

void WindowBaseAnimated::Open() {
  ui::CanvasGroup* group = canvasGroup.get();
  // Any opacity left counts as already shown, so a repeated Open neither restarts the animations
  // nor touches the pending callback.
  if (group == nullptr || group->alpha > 0.0f) return;
  SetShown(true);
  if (openAnimations.empty()) return;
  Stop(closeAnimations);
  // Set before the restart, because an animation may finish inside it; AnimationCompleted then
  // returns the phase to Idle and the check below does not end the opening twice.
  _phase = Phase::Opening;
  Restart(openAnimations);
  // Nothing left to wait for (every animation missing, or finished at once).
  if (_phase == Phase::Opening && AllDone(openAnimations)) AnimationCompleted();
}

void WindowBaseAnimated::Close() {
  // Input stops at once, while ray blocking is left as it is until the window is hidden.
  if (ui::CanvasGroup* group = canvasGroup.get()) group->interactable = false;
  if (closeAnimations.empty()) return;
  Stop(openAnimations);
  _phase = Phase::Closing;
  Restart(closeAnimations);
  if (_phase == Phase::Closing && AllDone(closeAnimations)) AnimationCompleted();
}

void WindowBaseAnimated::CloseImmediate() {
  // Idle comes first, so a completion reported while the lists are being stopped does nothing.
  _phase = Phase::Idle;
  Stop(openAnimations);
  Stop(closeAnimations);
  WindowBase::CloseImmediate();
}

void WindowBaseAnimated::AnimationCompleted() {
  // Each animation reports by itself: of three ending one after another, the first two find
  // AllDone false and the last ends the phase.
  if (_phase == Phase::Opening && AllDone(openAnimations)) {
    _phase = Phase::Idle;
    OpenEnded();
  } else if (_phase == Phase::Closing && AllDone(closeAnimations)) {
    _phase = Phase::Idle;
    SetShown(false);
    Closed();
  }
}

bool WindowBaseAnimated::AllDone(const std::vector<Ref<tween::TweenAnimation>>& list) {
  for (const Ref<tween::TweenAnimation>& a : list) {
    const tween::TweenAnimation* animation = a.get();
    // Missing and inactive animations count as done; a paused, unfinished one does not.
    if (animation != nullptr && animation->tween().IsActive() && !animation->tween().IsComplete()) return false;
  }
  return true;
}

void WindowBaseAnimated::Stop(const std::vector<Ref<tween::TweenAnimation>>& list) {
  for (const Ref<tween::TweenAnimation>& a : list) {
    if (tween::TweenAnimation* animation = a.get()) animation->DOPause();
  }
}

void WindowBaseAnimated::Restart(const std::vector<Ref<tween::TweenAnimation>>& list) {
  for (const Ref<tween::TweenAnimation>& a : list) {
    if (tween::TweenAnimation* animation = a.get()) animation->DORestart();
  }
}

void WindowBaseAnimated::Closed() {
  _phase = Phase::Idle;
  // Restores full size, whatever scale a closing animation left on the panel.
  if (GameObject* panel = windowPanel.get()) panel->transform().SetLocalScale(Vector3::one());
}

void WindowBaseAnimated::OpenEnded() {
  _phase = Phase::Idle;
  WindowBase::Open();
}

CANTOSS_TYPE(WindowBaseAnimated) {
  t.Base<WindowBase>();
  t.Field("windowPanel", &WindowBaseAnimated::windowPanel);
  t.Field("openAnimations", &WindowBaseAnimated::openAnimations);
  t.Field("closeAnimations", &WindowBaseAnimated::closeAnimations);
  t.Method("OpenEnded", &WindowBaseAnimated::OpenEnded);
  t.Method("Closed", &WindowBaseAnimated::Closed);
}

}  // namespace cantoss
