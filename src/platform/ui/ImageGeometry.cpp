/*
 * Works out the quads and triangle fans for fitted, sliced and filled images and appends them to
 * the mesh; nothing is kept between calls. Filled shapes are described in a unit square, and At
 * maps each point to the rect and the uv rect together, so the texture is cut exactly where the
 * shape is. AddFilled clamps the amount, then sends bars to AddPart and pies to AddSector, which
 * finds the pie's rim with Exit. AddSliced works on its own grid of four lines each way.
 */
#include "platform/ui/ImageGeometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace cantoss::ui {
namespace {

// A point of the unit square (u right, v up) on the rect, and on the uv rect.
render::Vertex2D At(const Rect& rect, const Rect& uv, Vector2 n, Color color) {
  // v is flipped because the uv rect starts at its top: n.y = 0, the bottom of the rect, lands on
  // uv.y + uv.height.
  return {{rect.x + n.x * rect.width, rect.y + n.y * rect.height},
          {uv.x + n.x * uv.width, uv.y + (1.0f - n.y) * uv.height},
          color};
}

void AddPart(UiMesh& mesh, render::TextureId texture, const Rect& rect, const Rect& uv, Vector2 n0, Vector2 n1,
             Color color) {
  // A part without area adds nothing. The corners run bottom-left, top-left, top-right,
  // bottom-right, as in AddSliced.
  if (n1.x <= n0.x || n1.y <= n0.y) return;
  const render::Vertex2D c[4] = {At(rect, uv, {n0.x, n0.y}, color), At(rect, uv, {n0.x, n1.y}, color),
                                 At(rect, uv, {n1.x, n1.y}, color), At(rect, uv, {n1.x, n0.y}, color)};
  mesh.AddQuad(texture, c);
}

// Where a ray from centre (inside or on the unit square) leaves the square.
Vector2 Exit(Vector2 centre, float degrees) {
  const float r = degrees * Mathf::Deg2Rad;
  const Vector2 d(std::cos(r), std::sin(r));
  // For each axis t is the distance to the side the ray faces, and the nearer side wins: from
  // (0.5, 0.5) at 45 degrees both give about 0.707, which is the corner (1, 1).
  float t = Mathf::Infinity;
  // Keeps rounding in sin and cos out of the division. From (0.5, 0) at 180 degrees the sine comes
  // out a hair off zero; taken as a real direction it could give t = 0 and leave the point on the
  // centre.
  constexpr float kTiny = 1e-6f;
  if (d.x > kTiny) t = std::min(t, (1.0f - centre.x) / d.x);
  if (d.x < -kTiny) t = std::min(t, -centre.x / d.x);
  if (d.y > kTiny) t = std::min(t, (1.0f - centre.y) / d.y);
  if (d.y < -kTiny) t = std::min(t, -centre.y / d.y);
  const Vector2 p = centre + d * t;
  return {Mathf::Clamp01(p.x), Mathf::Clamp01(p.y)};
}

// The sector of the unit square seen from centre, from angle start over sweep degrees
// (clockwise: the angle decreases), as a fan of triangles.
void AddSector(UiMesh& mesh, render::TextureId texture, const Rect& rect, const Rect& uv, Vector2 centre, float start,
               float sweep, bool clockwise, Color color) {
  if (sweep <= 0) return;
  const float sign = clockwise ? -1.0f : 1.0f;
  struct Point {
    // Degrees swept from start in the direction of the sweep, so it grows from 0 to sweep for both
    // directions.
    float t;
    Vector2 p;
  };
  std::vector<Point> points;
  points.push_back({0.0f, Exit(centre, start)});
  const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (const Vector2& c : corners) {
    const Vector2 d = c - centre;
    // The centre may itself be a corner, as in Radial90, and then has no angle.
    if (d.sqrMagnitude() < 1e-10f) continue;
    const float angle = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
    // fmod keeps the sign, hence the added turn. With start 90, clockwise, the corner (1, 1) at 45
    // degrees gets t = 45 and (0, 1) at 135 gets -45, so 315. A sweep of 90 keeps only the first:
    // the rim is (0.5, 1), (1, 1), (1, 0.5), two triangles.
    float t = std::fmod(sign * (angle - start), 360.0f);
    if (t < 0) t += 360.0f;
    // Corners at either end are left out, since Exit already supplies those points and a repeat
    // would add an empty triangle.
    if (t > 1e-4f && t < sweep - 1e-4f) points.push_back({t, c});
  }
  // The start point stays in front; the corners are listed in a fixed order, not in that of the
  // sweep.
  std::sort(points.begin() + 1, points.end(), [](const Point& a, const Point& b) { return a.t < b.t; });
  points.push_back({sweep, Exit(centre, start + sign * sweep)});
  const render::Vertex2D middle = At(rect, uv, centre, color);
  std::vector<render::Vertex2D> tris;
  tris.reserve((points.size() - 1) * 3);
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    tris.push_back(middle);
    tris.push_back(At(rect, uv, points[i].p, color));
    tris.push_back(At(rect, uv, points[i + 1].p, color));
  }
  mesh.AddTriangles(texture, tris);
}

}  // namespace

Rect PreserveAspect(const Rect& rect, Vector2 spriteSize) {
  if (spriteSize.x <= 0 || spriteSize.y <= 0 || rect.width <= 0 || rect.height <= 0) return rect;
  const float spriteAspect = spriteSize.x / spriteSize.y;
  Rect r = rect;
  // A 200 by 100 sprite in a 100 by 100 rect has aspect 2 against 1: the height becomes 50 and y
  // moves up by 25. A narrower sprite keeps the height and is centred across.
  if (spriteAspect > rect.width / rect.height) {
    r.height = rect.width / spriteAspect;
    r.y += (rect.height - r.height) * 0.5f;
  } else {
    r.width = rect.height * spriteAspect;
    r.x += (rect.width - r.width) * 0.5f;
  }
  return r;
}

void AddSliced(UiMesh& mesh, render::TextureId texture, const Rect& rect, const Rect& uv, Vector4 border,
               Vector2 spriteSize, bool fillCenter, Color color) {
  // The size divides the border below, so it has to be positive.
  if (spriteSize.x <= 0 || spriteSize.y <= 0) return;
  float l = border.x, b = border.y, r = border.z, t = border.w;
  // Borders of 30 and 10 in a rect 20 wide are halved to 15 and 5, which closes the middle column.
  if (l + r > rect.width && l + r > 0) {
    const float k = rect.width / (l + r);
    l *= k;
    r *= k;
  }
  if (b + t > rect.height && b + t > 0) {
    const float k = rect.height / (b + t);
    b *= k;
    t *= k;
  }
  const float xs[4] = {rect.xMin(), rect.xMin() + l, rect.xMax() - r, rect.xMax()};
  const float ys[4] = {rect.yMin(), rect.yMin() + b, rect.yMax() - t, rect.yMax()};
  // Uses the border before scaling, so a squeezed corner still shows its whole piece of texture:
  // 16 of 64 texels is a quarter of uv.width.
  const float us[4] = {uv.xMin(), uv.xMin() + uv.width * border.x / spriteSize.x,
                       uv.xMax() - uv.width * border.z / spriteSize.x, uv.xMax()};
  // Texture v grows down while y grows up: the bottom row of the rect takes the largest v.
  const float vs[4] = {uv.yMax(), uv.yMax() - uv.height * border.y / spriteSize.y,
                       uv.yMin() + uv.height * border.w / spriteSize.y, uv.yMin()};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      if (!fillCenter && row == 1 && col == 1) continue;
      // Drops cells without area, such as those of a zero border.
      if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
      const render::Vertex2D c[4] = {
          {{xs[col], ys[row]}, {us[col], vs[row]}, color},
          {{xs[col], ys[row + 1]}, {us[col], vs[row + 1]}, color},
          {{xs[col + 1], ys[row + 1]}, {us[col + 1], vs[row + 1]}, color},
          {{xs[col + 1], ys[row]}, {us[col + 1], vs[row]}, color},
      };
      mesh.AddQuad(texture, c);
    }
  }
}

void AddFilled(UiMesh& mesh, render::TextureId texture, const Rect& rect, const Rect& uv, FillMethod method,
               int origin, float amount, bool clockwise, Color color) {
  amount = Mathf::Clamp01(amount);
  if (amount <= 0) return;
  switch (method) {
    case FillMethod::Horizontal:
      // An amount of 0.25 covers 0.75 to 1 from the right. Any origin other than 1 fills from the
      // left, and for Vertical from the bottom.
      if (origin == 1) AddPart(mesh, texture, rect, uv, {1.0f - amount, 0}, {1, 1}, color);
      else AddPart(mesh, texture, rect, uv, {0, 0}, {amount, 1}, color);
      return;
    case FillMethod::Vertical:
      if (origin == 1) AddPart(mesh, texture, rect, uv, {0, 1.0f - amount}, {1, 1}, color);
      else AddPart(mesh, texture, rect, uv, {0, 0}, {1, amount}, color);
      return;
    case FillMethod::Radial90: {
      static const Vector2 kCentre[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      // The angle from each corner along the diagonal into the square. The quarter reaches 45
      // degrees to both sides of it, so origin 0 clockwise starts at 90, up the left edge, and
      // ends at 0 when full.
      static const float kInward[4] = {45, -45, 225, 135};
      // Wraps any origin into 0..3, negative ones too: -1 becomes 3 and 5 becomes 1.
      const int o = ((origin % 4) + 4) % 4;
      const float start = kInward[o] + (clockwise ? 45.0f : -45.0f);
      AddSector(mesh, texture, rect, uv, kCentre[o], start, 90.0f * amount, clockwise, color);
      return;
    }
    case FillMethod::Radial180: {
      static const Vector2 kCentre[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
      // The direction from the edge's middle straight into the rect, with 90 degrees to both
      // sides. Origin 0 clockwise starts at 180, so an amount of 0.5 ends straight up and fills
      // the left half.
      static const float kInward[4] = {90, 0, 270, 180};
      const int o = ((origin % 4) + 4) % 4;
      const float start = kInward[o] + (clockwise ? 90.0f : -90.0f);
      AddSector(mesh, texture, rect, uv, kCentre[o], start, 180.0f * amount, clockwise, color);
      return;
    }
    case FillMethod::Radial360: {
      static const float kStart[4] = {270, 0, 90, 180};
      const int o = ((origin % 4) + 4) % 4;
      // A full circle is the whole rect, so one quad replaces a fan of five triangles.
      if (amount >= 1.0f) {
        AddPart(mesh, texture, rect, uv, {0, 0}, {1, 1}, color);
        return;
      }
      AddSector(mesh, texture, rect, uv, {0.5f, 0.5f}, kStart[o], 360.0f * amount, clockwise, color);
      return;
    }
  }
}

}  // namespace cantoss::ui
