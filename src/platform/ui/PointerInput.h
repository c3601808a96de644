#pragma once
// The UI's way in for pointers: the touch module (or a test, or the autoplay bot) calls
// these for each finger as it goes down, moves and lifts; the mouse is pointer 0. Screen
// pixels, origin bottom-left, y up. Each call takes effect at once, on the running engine's
// UI (see UiSystem.h for who gets which event); with no engine they do nothing.
#include "platform/math/Math.h"

namespace cantoss::ui::PointerInput {

void PointerDown(int pointerId, Vector2 screenPosition);
void PointerMove(int pointerId, Vector2 screenPosition);
void PointerUp(int pointerId, Vector2 screenPosition);
// The finger was taken away: up without a click.
void PointerCancel(int pointerId);
// Down and up at one point: a click on whatever is there.
void Tap(Vector2 screenPosition, int pointerId = 0);

// Whether a ray at the point stops at the UI (touch selection in the world ignores such
// fingers).
bool IsPointerOverUi(Vector2 screenPosition);
// Whether the pointer is held down after going down over the UI.
bool IsPointerCaptured(int pointerId);

}  // namespace cantoss::ui::PointerInput
