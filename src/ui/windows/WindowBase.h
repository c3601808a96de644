#pragma once
// WindowBase: the base of every window, a screen-space panel shown and hidden as a unit
// (home screen, gameplay HUD, shop, popup, ...). It sits in a scene with its own canvas
// group, and visibility is only that group's business: hidden is opacity 0, no input, no
// pointer rays; open is opacity 1, input, rays. The window's scene object stays active from
// registration on (WindowManager.h), so its children keep running while it is hidden.
//
// Opening a window never touches the others; stacking is the scene's drawing order.
// Everything runs on the main thread; OnComplete callbacks run inside the operation that
// fires them.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "ui/windows/IWindow.h"

namespace cantoss::ui {

class CanvasGroup;
}  // namespace cantoss::ui

namespace cantoss {

class WindowBase : public Component, public IWindow {
 public:
  // The group that shows and hides the whole window. Required: a window without one can be
  // neither shown nor hidden (the manager logs it at registration).
  Ref<ui::CanvasGroup> canvasGroup;

  // Activates the window's scene object. Subclasses that keep pools or subscriptions
  // extend it and call this first.
  void Initialize() override;
  // Shows the window (opacity 1, input, rays), then fires the pending OnComplete.
  void Open() override;
  // Hides the window at once, without Closed(), then fires the pending OnComplete.
  void CloseImmediate() override;
  // Hides the window, calls Closed(), then fires the pending OnComplete.
  void Close() override;
  // The end of closing; nothing here. Animated windows call it when their closing
  // animation ends (WindowBaseAnimated.h).
  virtual void Closed();
  // Replaces any callback still pending.
  void SetOnComplete(std::function<void()> onComplete) final;

  // Opacity at least 1, interactable and blocking rays.
  bool IsOpen() const;

 protected:
  // Sets the group's opacity, input and ray switches together (nothing without a group).
  void SetShown(bool shown);
  // Empties the field and invokes what it held, if anything: a callback fires at most once,
  // even when it opens or closes this window again; one it sets itself stays pending.
  void FireOnComplete();

  std::function<void()> OnComplete;
};

}  // namespace cantoss
