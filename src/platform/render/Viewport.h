#pragma once
// Where the game's picture sits in the window. The game is laid out for a portrait phone, so
// a window of another shape shows the picture whole, centred, with bars beside it (a wide
// window) or above and below it (a tall one), instead of stretching or cropping it. Screen
// reports the picture's size, not the window's: cameras, the UI canvas and pointer positions
// all live in picture pixels, and the window host converts what the window reports.
//
// Pixels here have their origin bottom-left, y up, like Screen and PointerEvent.
#include "platform/math/Vector2.h"

namespace cantoss::render {

// Width over height of the phone the game is laid out for (540 x 960, 1080 x 1920).
inline constexpr float kPortraitAspect = 9.0f / 16.0f;

struct ViewportRect {
  int x = 0, y = 0;            // bottom-left corner in drawable pixels
  int width = 1, height = 1;   // at least 1 x 1

  // p in the viewport's own pixels. The far edges count as inside: the window's top row
  // comes out at y = height (window points are pixel corners, not centres).
  bool Contains(Vector2 p) const { return p.x >= 0 && p.y >= 0 && p.x <= float(width) && p.y <= float(height); }
  bool operator==(const ViewportRect&) const = default;
};

// The largest rect of width / height = aspect that fits a drawable of the given pixels,
// centred (an odd leftover pixel goes to the right or top bar). aspect <= 0 fills the
// whole drawable. A drawable of 0 pixels (a minimised window) counts as 1.
ViewportRect FitViewport(int drawableWidth, int drawableHeight, float aspect = kPortraitAspect);

// A point of the window as SDL reports it (window units, origin top-left, y down; with a
// high-density display a unit may be several drawable pixels) in viewport pixels. Points in
// the bars come out below 0 or beyond the viewport's size.
Vector2 WindowToViewport(Vector2 window, int windowWidth, int windowHeight, int drawableWidth, int drawableHeight,
                         const ViewportRect& viewport);
// A touch point as SDL reports it (0..1 across the window, y down) in viewport pixels.
Vector2 TouchToViewport(Vector2 normalized, int drawableWidth, int drawableHeight, const ViewportRect& viewport);

}  // namespace cantoss::render
