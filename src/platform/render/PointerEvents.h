#pragma once
// Raw pointer input: the window turns mouse and touch into these; the touch module turns
// them into fingers. The mouse (left button) is finger 0; touch fingers are 1, 2, ... in the
// order they went down (the lowest free number is reused). Positions are screen pixels,
// origin bottom-left, y up (the space of Camera::ScreenPointToRay).
//
// Timing: the window host dispatches the events of a frame before the engine steps it, so
// a listener that queues them sees them all by the next OnFrameBegin. Tests and the autoplay
// bot may Dispatch synthetic events the same way. Main thread only; listeners may be added
// or removed during a dispatch (the change applies from the next event).
#include <cstdint>
#include <functional>

#include "platform/math/Vector2.h"

namespace cantoss::render {

struct PointerEvent {
  enum class Phase : uint8_t { Down, Move, Up, Cancel };
  Phase phase = Phase::Down;
  int fingerId = 0;
  Vector2 position;      // pixels, y up
  bool isMouse = true;
  bool pressed = false;  // a button or the finger is down (a mouse Move may be a hover)
  double time = 0;       // seconds since start-up (real time)
};

namespace PointerEvents {
using Listener = std::function<void(const PointerEvent&)>;
// Returns an id for RemoveListener (never 0).
int AddListener(Listener listener);
void RemoveListener(int id);
void Dispatch(const PointerEvent& event);
}  // namespace PointerEvents

}  // namespace cantoss::render
