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
//
// The animations are tween animations authored in the scene, listed in openAnimations and
// closeAnimations (typically a scale of windowPanel and a fade of the window's canvas
// group; give them autoPlay false). Open restarts the opening ones and Close the closing
// ones; when the last of a list has completed the window calls OpenEnded, or hides itself
// (opacity 0, no input, no rays, whatever the animations left) and calls Closed, so a
// window that has finished closing is always off the screen. A Close during the opening
// stops the opening animations where they are and closes from there; CloseImmediate
// stops both. An animation that is missing or destroyed counts as done; one that loops
// without end never completes, so the lists must hold finite animations. With empty lists
// the window does none of this and the scene's own wiring calls OpenEnded and Closed.
#include <vector>

#include "platform/engine/GameObject.h"
#include "ui/windows/WindowBase.h"

namespace cantoss::tween {
class TweenAnimation;
}  // namespace cantoss::tween

namespace cantoss {

class WindowBaseAnimated : public WindowBase {
 public:
  // The object holding the visible panel, the one the animations scale.
  Ref<GameObject> windowPanel;
  std::vector<Ref<tween::TweenAnimation>> openAnimations;
  std::vector<Ref<tween::TweenAnimation>> closeAnimations;

  void Initialize() override;
  void Open() override;
  void Close() override;
  void CloseImmediate() override;
  void Closed() override;
  // Public so that the window's own opening animation can call it through scene wiring;
  // nothing else should.
  virtual void OpenEnded();

  // Between Open and OpenEnded, or between Close and Closed, while animations run.
  bool IsOpening() const { return _phase == Phase::Opening; }
  bool IsClosing() const { return _phase == Phase::Closing; }

 private:
  enum class Phase : uint8_t { Idle, Opening, Closing };
  void Listen(std::vector<Ref<tween::TweenAnimation>>& list);
  void AnimationCompleted();
  static bool AllDone(const std::vector<Ref<tween::TweenAnimation>>& list);
  static void Stop(const std::vector<Ref<tween::TweenAnimation>>& list);
  static void Restart(const std::vector<Ref<tween::TweenAnimation>>& list);
  Phase _phase = Phase::Idle;
};

}  // namespace cantoss
