#pragma once
// A scripted finger for tests and the autoplay bot, going through the same input path as a
// person's (Input::PointerDown / Move / Up). Each call appends steps to the finger's script;
// the input system plays one step per frame, from the next frame on:
//
//   SyntheticFinger finger;                          // finger 0, like the mouse
//   finger.Press({540, 400}).MoveTo({540, 900}, 10).Release();
//   engine.StepUntil([&] { return finger.done(); }, 100);
//
// Press takes one frame (the finger is down in it), MoveTo(to, n) n frames (equal steps,
// the last landing on to), Hold(n) n frames, Release one frame (the finger is up in it).
// The script lives in the engine's Input, so the SyntheticFinger object may go away.
#include <span>

#include "platform/math/Math.h"
#include "platform/touch/Input.h"

namespace cantoss::touch {

class SyntheticFinger {
 public:
  explicit SyntheticFinger(int id = kMouseFinger) : _id(id) {}

  int id() const { return _id; }

  SyntheticFinger& Press(Vector2 screenPosition);
  // Moves in `frames` equal steps (at least one) from where the script has left the finger.
  SyntheticFinger& MoveTo(Vector2 screenPosition, int frames = 1);
  // Moves through the points in `frames` steps spread evenly by distance along the path.
  SyntheticFinger& MoveAlong(std::span<const Vector2> path, int frames);
  SyntheticFinger& Hold(int frames);
  SyntheticFinger& Release();

  SyntheticFinger& Tap(Vector2 screenPosition) { return Press(screenPosition).Release(); }
  SyntheticFinger& Drag(Vector2 from, Vector2 to, int frames) { return Press(from).MoveTo(to, frames).Release(); }

  // Every step queued so far has been played.
  bool done() const { return pendingFrames() == 0; }
  int pendingFrames() const { return Input::Current().PendingScriptSteps(_id); }
  // The finger as the input system sees it this frame, or nullptr when it is not on screen.
  Finger* finger() const { return Input::Current().FindFinger(_id); }

 private:
  void Append(Input::StepKind kind, Vector2 position);
  int _id;
};

}  // namespace cantoss::touch
