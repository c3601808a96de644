#pragma once
// One finger on the screen: the mouse (finger 0), a touch, or a synthetic finger driven by
// tests and the autoplay bot. Fingers are made and owned by touch::Input; a finger exists
// from the frame it goes down to the frame after it is lifted, so a Ref<Finger> reads empty
// from then on.
//
// Screen positions are pixels with the origin at the bottom-left corner and y up (the
// camera's screen space). All values are those of the current frame, set in OnFrameBegin.
#include <cstdint>
#include <string>

#include "platform/engine/Object.h"
#include "platform/math/Math.h"

namespace cantoss::touch {

class Finger final : public Object {
 public:
  // The pointer id the host gave: 0 for the mouse, touches and synthetic fingers as given.
  int index() const { return _index; }

  // Touching the screen now.
  bool isDown() const { return _isDown; }
  // Went down this frame.
  bool down() const { return _down; }
  // Lifted this frame (isDown is then false).
  bool up() const { return _up; }
  // Lifted this frame after a press no longer than Input::tapThreshold that moved less
  // than Input::swipeThreshold pixels.
  bool tap() const { return _tap; }
  // Lifted this frame after a press no longer than Input::tapThreshold that moved at least
  // Input::swipeThreshold pixels.
  bool swipe() const { return _swipe; }
  // Seconds of unscaled time since it went down (0 in its first frame).
  float age() const { return _age; }

  Vector2 startScreenPosition() const { return _start; }
  Vector2 lastScreenPosition() const { return _last; }
  Vector2 screenPosition() const { return _current; }
  // Movement since the last frame, pixels.
  Vector2 screenDelta() const { return _current - _last; }
  // Movement since it went down, pixels.
  Vector2 swipeScreenDelta() const { return _current - _start; }

  // It went down over user interface that blocks rays (see Input::SetPointerOverUiTest);
  // world selection ignores such fingers.
  bool startedOverGui() const { return _startedOverGui; }
  // It is over such user interface now.
  bool isOverGui() const;

  // Through the main camera: the world point at depth `distance` in front of it, and the
  // ray from the camera through the finger.
  Vector3 GetWorldPosition(float distance) const;
  Vector3 GetStartWorldPosition(float distance) const;
  Ray GetRay() const;
  Ray GetStartRay() const;

 private:
  friend class Input;
  explicit Finger(int index) : _index(index) { SetName("Finger " + std::to_string(index)); }

  int _index;
  bool _isDown = false;
  bool _down = false;
  bool _up = false;
  bool _tap = false;
  bool _swipe = false;
  bool _startedOverGui = false;
  float _age = 0;
  Vector2 _start, _last, _current;
};

}  // namespace cantoss::touch
