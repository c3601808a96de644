/*
 * Fits the picture into the drawable and maps mouse and touch points into it. Both conversions
 * scale to drawable pixels, flip y to point up, then subtract the corner that FitViewport chose.
 */
#include "platform/render/Viewport.h"

#include <algorithm>
#include <cmath>

namespace cantoss::render {

ViewportRect FitViewport(int drawableWidth, int drawableHeight, float aspect) {
  const int dw = std::max(1, drawableWidth), dh = std::max(1, drawableHeight);
  ViewportRect r;
  // Written as a negation so that NaN also fills the drawable.
  if (!(aspect > 0)) {
    r.width = dw;
    r.height = dh;
    return r;
  }
  // Rounded, not truncated: 1080 x 1920 must come out whole, and a window a pixel off the
  // phone's shape should not lose a row to float error.
  const int widthForHeight = int(std::lround(float(dh) * aspect));
  // Full height is tried first: 1920 x 1080 at 9:16 gives 607.5, rounded to 608, leaving x = 656.
  // If that is too wide, the width is kept and the height follows from it.
  if (widthForHeight <= dw) {
    r.width = std::max(1, widthForHeight);
    r.height = dh;
  } else {
    r.width = dw;
    r.height = std::clamp(int(std::lround(float(dw) / aspect)), 1, dh);
  }
  r.x = (dw - r.width) / 2;
  r.y = (dh - r.height) / 2;
  return r;
}

Vector2 WindowToViewport(Vector2 window, int windowWidth, int windowHeight, int drawableWidth, int drawableHeight,
                         const ViewportRect& viewport) {
  const float sx = float(std::max(1, drawableWidth)) / float(std::max(1, windowWidth));
  const float sy = float(std::max(1, drawableHeight)) / float(std::max(1, windowHeight));
  // Flipped after scaling, so window y = 0 lands on the drawable's full height.
  const Vector2 drawable(window.x * sx, float(std::max(1, drawableHeight)) - window.y * sy);
  return {drawable.x - float(viewport.x), drawable.y - float(viewport.y)};
}

Vector2 TouchToViewport(Vector2 normalized, int drawableWidth, int drawableHeight, const ViewportRect& viewport) {
  const float dw = float(std::max(1, drawableWidth)), dh = float(std::max(1, drawableHeight));
  return {normalized.x * dw - float(viewport.x), (1.0f - normalized.y) * dh - float(viewport.y)};
}

}  // namespace cantoss::render
