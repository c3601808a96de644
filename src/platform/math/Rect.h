#pragma once
// Axis-aligned 2D rectangle: x, y is the minimum corner (bottom-left with y up), width and
// height extend from it. Screen rectangles are pixels, viewport rectangles 0..1.
#include <iosfwd>

#include "platform/math/Mathf.h"
#include "platform/math/Vector2.h"

namespace cantoss {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_)
      : x(x_), y(y_), width(width_), height(height_) {}
  constexpr Rect(Vector2 position, Vector2 size)
      : x(position.x), y(position.y), width(size.x), height(size.y) {}

  static constexpr Rect zero() { return {}; }
  static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 position() const { return {x, y}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr Vector2 min() const { return {xMin(), yMin()}; }
  constexpr Vector2 max() const { return {xMax(), yMax()}; }

  // Moving one edge keeps the opposite edge where it is.
  constexpr void SetXMin(float v) { width += x - v; x = v; }
  constexpr void SetYMin(float v) { height += y - v; y = v; }
  constexpr void SetXMax(float v) { width = v - x; }
  constexpr void SetYMax(float v) { height = v - y; }
  constexpr void SetMinMax(Vector2 mn, Vector2 mx) { *this = MinMaxRect(mn.x, mn.y, mx.x, mx.y); }
  constexpr void SetPosition(Vector2 p) { x = p.x; y = p.y; }
  constexpr void SetSize(Vector2 s) { width = s.x; height = s.y; }
  // Keeps the size.
  constexpr void SetCenter(Vector2 c) { x = c.x - width * 0.5f; y = c.y - height * 0.5f; }

  // Half-open: the minimum edges are inside, the maximum edges are not. A rect of negative
  // width or height contains nothing unless allowInverse, which measures it either way.
  constexpr bool Contains(Vector2 p, bool allowInverse = false) const {
    float x0 = xMin(), x1 = xMax(), y0 = yMin(), y1 = yMax();
    if (allowInverse) {
      if (x1 < x0) { const float t = x0; x0 = x1; x1 = t; }
      if (y1 < y0) { const float t = y0; y0 = y1; y1 = t; }
    }
    return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1;
  }
  // Interiors share area; touching edges do not overlap.
  constexpr bool Overlaps(const Rect& o) const {
    return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
  }
  // The point at (0..1, 0..1) across the rect, clamped to it.
  constexpr Vector2 NormalizedToPoint(Vector2 n) const {
    return {Mathf::Lerp(x, xMax(), n.x), Mathf::Lerp(y, yMax(), n.y)};
  }
  constexpr Vector2 PointToNormalized(Vector2 p) const {
    return {Mathf::InverseLerp(x, xMax(), p.x), Mathf::InverseLerp(y, yMax(), p.y)};
  }

  friend constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
  }
  friend constexpr bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }
};

std::ostream& operator<<(std::ostream& out, const Rect& r);

}  // namespace cantoss
