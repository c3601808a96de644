#pragma once
// IWindow: what the window manager stores and calls on every window. WindowBase is the one
// implementation; game code talks to windows through it or through their own classes.
#include <functional>

namespace cantoss {

class IWindow {
 public:
  // Called once per registration, after the window has been hidden.
  virtual void Initialize() = 0;
  virtual void Open() = 0;
  virtual void Close() = 0;
  // Hides at once, without the end-of-closing hook.
  virtual void CloseImmediate() = 0;
  // One pending completion callback, fired (and forgotten) by the next Open, Close or
  // CloseImmediate that completes; a later call replaces one still pending.
  virtual void SetOnComplete(std::function<void()> onComplete) = 0;

 protected:
  ~IWindow() = default;
};

}  // namespace cantoss
