#pragma once
// WindowBaseAnimated: a window whose showing and hiding are finished by animations (scene
// assets) that call back into it:
//   Open       opacity 0 -> shown at once (opacity 1, input, rays); the opening animation
//              starts from there and calls OpenEnded when it ends. Already visible
//              (opacity above 0): nothing.
//   OpenEnded  the plain window's Open: the three settings again, then OnComplete fires.
//   Close      input off, nothing else: the closing animation takes the window off the
//              screen and calls Closed when it ends.
//   Closed     windowPanel's local scale back to (1, 1, 1), ready for the next opening.
// Neither Open nor Close fires OnComplete here; OpenEnded does.
#include "platform/engine/GameObject.h"
#include "ui/windows/WindowBase.h"

namespace cantoss {

class WindowBaseAnimated : public WindowBase {
 public:
  // The object holding the visible panel, the one the animations scale.
  Ref<GameObject> windowPanel;

  void Open() override;
  void Close() override;
  void Closed() override;
  // Public so that the window's own opening animation can call it through scene wiring;
  // nothing else should.
  virtual void OpenEnded();
};

}  // namespace cantoss
