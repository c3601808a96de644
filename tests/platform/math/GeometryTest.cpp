/*
 * Checks planes, boxes, rectangles and rays with figures that can be worked out by hand. The ray
 * queries run over tables that give the hit flag and the distance separately, because the two
 * follow different rules on a miss. The Bounds and Rect tests also change a shape step by step and
 * read its edges back.
 */
#include <gtest/gtest.h>

#include "Near.h"
#include "platform/math/Math.h"

namespace cantoss {
namespace {

using test::Near;

TEST(Plane, RaycastReportsTheDistanceAndWhetherItIsAhead) {
  // The arguments are a normal and a point on the plane. The stored distance is minus their dot
  // product after normalising, so a point's signed distance is y - 1 here.
  const Plane floor(Vector3::up() * 3, Vector3(0, 1, 0));  // y == 1, normal need not be unit
  EXPECT_TRUE(Near(floor.normal, Vector3::up()));
  EXPECT_FLOAT_EQ(floor.distance, -1);
  struct Case {
    Ray ray;
    bool hit;
    float enter;
  };
  // In the slanted row the direction becomes (0.6, -0.8, 0), and falling 4 units takes 4 / 0.8 = 5
  // along the ray.
  const Case cases[] = {
      {Ray({0, 5, 0}, Vector3::down()), true, 4},
      {Ray({0, -1, 0}, {0, 2, 0}), true, 2},          // from below, direction normalised
      {Ray({0, 5, 0}, {3, -4, 0}), true, 5},          // slanted
      {Ray({0, 5, 0}, Vector3::up()), false, -4},     // plane behind
      {Ray({0, 5, 0}, Vector3::right()), false, 0},   // parallel
      {Ray({0, 1, 0}, Vector3::right()), false, 0},   // parallel, in the plane
  };
  for (const Case& c : cases) {
    // A start value that no row expects, so the parallel rows prove that 0 is written. A plane
    // behind the ray reports its negative distance along with false.
    float enter = 123;
    EXPECT_EQ(floor.Raycast(c.ray, enter), c.hit) << c.ray;
    EXPECT_NEAR(enter, c.enter, 1e-5f) << c.ray;
  }
  EXPECT_FLOAT_EQ(floor.GetDistanceToPoint({7, 4, -2}), 3);
  EXPECT_FLOAT_EQ(floor.GetDistanceToPoint({7, -4, -2}), -5);
  EXPECT_TRUE(Near(floor.ClosestPointOnPlane({7, 4, -2}), {7, 1, -2}));
  EXPECT_TRUE(floor.GetSide({0, 2, 0}));
  EXPECT_FALSE(floor.flipped().GetSide({0, 2, 0}));
  // The normal follows (b - a) x (c - a): x cross z is -y, so the order of the points decides
  // which side is up.
  EXPECT_TRUE(Near(Plane({0, 0, 0}, {1, 0, 0}, {0, 0, 1}).normal, Vector3::down()));
}

TEST(Bounds, IntersectRayFindsTheEntryDistance) {
  const Bounds box = Bounds::FromCenterSize({0, 0, 10}, {2, 2, 2});  // z from 9 to 11
  struct Case {
    Ray ray;
    bool hit;
    float distance;
  };
  // A hit needs the ray to be inside the ranges of all three axes at once. Direction (1, 0, 2)
  // reaches z = 9 after 4.5 steps at x = -0.5, a distance of 4.5 * sqrt(5) = 10.0623. Direction
  // (1, 0, 1) leaves the x range after 6 steps but needs 9 to reach the z range, so it misses.
  const Case cases[] = {
      {Ray({0, 0, 0}, Vector3::forward()), true, 9},
      {Ray({0, 0, 0}, {0, 0, 2}), true, 9},
      {Ray({0, 0, 20}, Vector3::back()), true, 9},
      {Ray({0, 0, 0}, Vector3::back()), false, 0},         // box behind
      {Ray({0, 2, 0}, Vector3::forward()), false, 0},      // parallel above the box
      {Ray({0, 1, 0}, Vector3::forward()), true, 9},       // grazing the top face
      {Ray({0, 0, 10}, Vector3::right()), true, 0},        // starting inside
      {Ray({-5, 0, 10}, Vector3::right()), true, 4},
      {Ray({-5, 0, 0}, Vector3(1, 0, 2)), true, 10.0623059f},  // enters through the x = -1 face
      {Ray({-5, 0, 0}, Vector3(1, 0, 1)), false, 0},
  };
  for (const Case& c : cases) {
    float distance = -1;
    const bool hit = box.IntersectRay(c.ray, distance);
    EXPECT_EQ(hit, c.hit) << c.ray;
    EXPECT_EQ(box.IntersectRay(c.ray), c.hit) << c.ray;
    // The distance is checked for hits only; the 0 in the other rows is a filler.
    if (c.hit) {
      EXPECT_NEAR(distance, c.distance, 1e-4f) << c.ray;
    }
  }
}

TEST(Bounds, ContainmentGrowthAndNearestPoint) {
  // Braces take centre and half sizes, whereas FromCenterSize takes the full size.
  Bounds b{{0, 0, 0}, {1, 2, 3}};
  EXPECT_EQ(b.size(), Vector3(2, 4, 6));
  EXPECT_EQ(b.min(), Vector3(-1, -2, -3));
  EXPECT_TRUE(b.Contains({1, 2, 3}));  // faces count
  EXPECT_FALSE(b.Contains({1.01f, 0, 0}));
  EXPECT_TRUE(Near(b.ClosestPoint({5, 0, -10}), {1, 0, -3}));
  EXPECT_EQ(b.ClosestPoint({0.5f, 0.5f, 0.5f}), Vector3(0.5f, 0.5f, 0.5f));
  EXPECT_FLOAT_EQ(b.SqrDistance({4, 0, 0}), 9);

  EXPECT_TRUE(b.Intersects({{2, 0, 0}, {1, 1, 1}}));   // touching faces
  EXPECT_FALSE(b.Intersects({{2.1f, 0, 0}, {1, 1, 1}}));

  // From here each call works on the box the previous one left.
  b.Encapsulate(Vector3(5, 0, 0));
  EXPECT_EQ(b.min(), Vector3(-1, -2, -3));
  EXPECT_EQ(b.max(), Vector3(5, 2, 3));
  b.Encapsulate(Bounds{{0, 10, 0}, {1, 1, 1}});
  EXPECT_EQ(b.max(), Vector3(5, 11, 3));
  // Expand adds to the full size, so each face moves out by 1.
  b.Expand(2);
  EXPECT_EQ(b.max(), Vector3(6, 12, 4));
  b.SetMinMax({0, 0, 0}, {2, 4, 6});
  EXPECT_EQ(b.center, Vector3(1, 2, 3));
  EXPECT_EQ(b.extents, Vector3(1, 2, 3));
}

TEST(Rect, ContainsIsHalfOpenAndOverlapsNeedsArea) {
  const Rect r{10, 20, 30, 40};
  struct Case {
    Vector2 point;
    bool inside;
  };
  const Case cases[] = {{{10, 20}, true},  {{39.99f, 59.99f}, true}, {{40, 30}, false},
                        {{20, 60}, false}, {{9.99f, 30}, false},     {{25, 40}, true}};
  for (const Case& c : cases) EXPECT_EQ(r.Contains(c.point), c.inside) << c.point;

  // The same area as r, described from the opposite corner with negative sizes. It contains points
  // only when the second argument allows that.
  const Rect inverted{40, 60, -30, -40};
  EXPECT_FALSE(inverted.Contains({25, 40}));
  EXPECT_TRUE(inverted.Contains({25, 40}, true));

  EXPECT_TRUE(r.Overlaps({39, 59, 5, 5}));
  EXPECT_FALSE(r.Overlaps({40, 20, 5, 5}));  // shares an edge only
  EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), Rect(1, 2, 3, 4));
  EXPECT_EQ(r.center(), Vector2(25, 40));
  EXPECT_EQ(r.max(), Vector2(40, 60));
  EXPECT_EQ(r.size(), Vector2(30, 40));

  Rect moved = r;
  // Moving the left edge keeps the right one at 40, so the width grows from 30 to 40.
  moved.SetXMin(0);
  EXPECT_EQ(moved.xMax(), 40);
  EXPECT_EQ(moved.width, 40);
  EXPECT_TRUE(Near(r.PointToNormalized({25, 30}), {0.5f, 0.25f}));
  EXPECT_TRUE(Near(r.NormalizedToPoint({0.5f, 0.25f}), {25, 30}));
}

TEST(Ray, DirectionIsNormalised) {
  const Ray ray({1, 2, 3}, {0, 0, 10});
  EXPECT_EQ(ray.direction, Vector3::forward());
  // The argument is a distance in world units only because the direction was normalised: 3 + 2.5 =
  // 5.5.
  EXPECT_EQ(ray.GetPoint(2.5f), Vector3(1, 2, 5.5f));
}

}  // namespace
}  // namespace cantoss
