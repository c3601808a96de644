/*
 * Pins down the conventions and arithmetic of the vector types with values worked out by hand:
 * which way axes and signed angles run, and what happens to near-zero input, overlong steps and
 * clamped lengths. Vectors are compared with exact equality where a result must land on a value,
 * such as a step that reaches its target, and with Near where rounding is allowed for. The tests
 * share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "Near.h"
#include "platform/math/Math.h"

namespace cantoss {
namespace {

using test::Near;

TEST(Vector3, WorldIsLeftHandedWithYUp) {
  // Swapping the operands of a cross product flips its sign, so the operand order here is what
  // fixes the handedness.
  EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
  EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
  // A positive signed angle about up turns forward to right, as a positive yaw does.
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90);
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::right(), Vector3::forward(), Vector3::up()), -90);
}

TEST(Vector3, NormalisingLeavesTinyAndZeroVectorsAtZero) {
  EXPECT_EQ(Vector3::zero().normalized(), Vector3::zero());
  // Not zero, but below the length at which a direction is still taken: the result is exactly
  // zero, not (1, 0, 0).
  EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero());
  EXPECT_EQ(Vector2::zero().normalized(), Vector2::zero());
  // The length is 5, so the parts become 3/5 and 4/5. Normalize changes the vector in place, while
  // normalized() returns the result.
  Vector3 v{3, 0, 4};
  v.Normalize();
  EXPECT_TRUE(Near(v, {0.6f, 0, 0.8f}, 1e-6f));
  EXPECT_FLOAT_EQ(Vector3(2, 3, 6).magnitude(), 7);
}

TEST(Vector3, AnglesBetweenDirections) {
  struct Case {
    Vector3 from, to;
    float angle;
  };
  // The 0.001 slope is 0.001 radians, or 0.0573 degrees. An arccosine of a float dot product that
  // close to 1 moves in steps of about 0.003 degrees, far coarser than the 1e-4 allowed below. A
  // zero vector has no direction and must give 0, not NaN.
  const Case cases[] = {
      {Vector3::right(), Vector3::up(), 90},
      {Vector3::right(), Vector3::left(), 180},
      {Vector3::forward(), Vector3::forward() * 5, 0},
      {Vector3(1, 1, 0), Vector3::right(), 45},
      {Vector3(1, 0, 0), Vector3(1, 0.001f, 0), 0.0572958f},  // small angles stay accurate
      {Vector3::zero(), Vector3::up(), 0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-4f) << c.from << " " << c.to;

  EXPECT_FLOAT_EQ(Vector2::Angle(Vector2::right(), Vector2::up()), 90);
  EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90);
  EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::up(), Vector2::right()), -90);
  // Just past the half turn the sign flips: 0.0001 radians is 0.00573 degrees, so the angle is
  // -(180 - 0.00573).
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2(-1, -0.0001f)), -179.99427f, 1e-3f);
  EXPECT_EQ(Vector2::Perpendicular(Vector2::right()), Vector2::up());
}

TEST(Vector3, ProjectionsAndReflection) {
  const Vector3 v{3, 4, 5};
  // The axis length must cancel out: the dot product is 40, divided by the squared length 100,
  // times the axis (0, 10, 0), gives 4.
  EXPECT_TRUE(Near(Vector3::Project(v, Vector3::up() * 10), {0, 4, 0}));
  EXPECT_EQ(Vector3::Project(v, Vector3::zero()), Vector3::zero());
  EXPECT_TRUE(Near(Vector3::ProjectOnPlane(v, Vector3::up()), {3, 0, 5}));
  EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::up()), {1, 1, 0}));
  EXPECT_TRUE(Near(Vector2::Reflect({1, -1}, Vector2::up()), {1, 1}));

  // Both arguments are rewritten: the normal shrinks to length 1, then the tangent loses its part
  // along it, (1, 1, 0) becoming (1, 0, 0).
  Vector3 normal{0, 2, 0}, tangent{1, 1, 0};
  Vector3::OrthoNormalize(normal, tangent);
  EXPECT_TRUE(Near(normal, Vector3::up()));
  EXPECT_TRUE(Near(tangent, Vector3::right()));
  tangent = {0, 5, 0};  // parallel to the normal: any perpendicular will do
  Vector3::OrthoNormalize(normal, tangent);
  EXPECT_NEAR(tangent.magnitude(), 1, 1e-5f);
  EXPECT_NEAR(Vector3::Dot(tangent, normal), 0, 1e-5f);
}

TEST(Vector3, StepsAndClampsNeverOvershoot) {
  EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, 2), Vector3(10, 0, 0));
  EXPECT_EQ(Vector3::LerpUnclamped({0, 0, 0}, {10, 0, 0}, 2), Vector3(20, 0, 0));
  EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 3), {0, 0, 3}));
  // A step longer than the way left returns the target itself, hence the exact comparison.
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 30), Vector3(0, 0, 10));
  // The length 50 is cut to 5, so each part is scaled by 0.1.
  EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 30, 40}, 5), {0, 3, 4}));
  EXPECT_EQ(Vector3::ClampMagnitude({0, 1, 0}, 5), Vector3(0, 1, 0));
  EXPECT_TRUE(Near(Vector2::MoveTowards({0, 0}, {3, 4}, 2.5f), {1.5f, 2}));
  EXPECT_EQ(Vector3::Min({1, 5, 3}, {4, 2, 6}), Vector3(1, 2, 3));
  EXPECT_EQ(Vector3::Max({1, 5, 3}, {4, 2, 6}), Vector3(4, 5, 6));
  EXPECT_EQ(Vector3::Scale({1, 2, 3}, {2, 3, 4}), Vector3(2, 6, 12));
}

TEST(Vector3, SlerpTurnsDirectionAndBlendsLength) {
  // The length is halfway between 1 and 3. A straight blend would give (0.5, 0, 1.5), about 1.58
  // long and 72 degrees from right instead of 45.
  const Vector3 half = Vector3::Slerp(Vector3::right(), Vector3::forward() * 3, 0.5f);
  EXPECT_NEAR(half.magnitude(), 2, 1e-5f);
  EXPECT_NEAR(Vector3::Angle(half, Vector3::right()), 45, 1e-3f);
  EXPECT_NEAR(Vector3::Angle(half, Vector3::forward()), 45, 1e-3f);

  // Opposite directions still turn (through some perpendicular) instead of collapsing.
  const Vector3 across = Vector3::Slerp(Vector3::right(), Vector3::left(), 0.5f);
  EXPECT_NEAR(across.magnitude(), 1, 1e-5f);
  EXPECT_NEAR(Vector3::Dot(across, Vector3::right()), 0, 1e-5f);

  // The two limits work separately: 30 of the 90 degrees are turned, and the length grows by 1,
  // from 2 towards 4.
  const Vector3 turned = Vector3::RotateTowards(Vector3::forward() * 2, Vector3::right() * 4, 30, 1);
  EXPECT_NEAR(turned.magnitude(), 3, 1e-5f);
  EXPECT_NEAR(Vector3::Angle(turned, Vector3::forward()), 30, 1e-3f);
  EXPECT_TRUE(Near(Vector3::RotateTowards(Vector3::forward(), Vector3::right(), 180, 0), Vector3::right()));
}

TEST(Vector3, SmoothDampReachesTheTarget) {
  // The velocity is carried from call to call and must outlive the loop body. 300 frames are 5
  // seconds, 25 times the smoothing time.
  Vector3 position{0, 0, 0}, velocity;
  for (int frame = 0; frame < 300; ++frame)
    position = Vector3::SmoothDamp(position, {3, 4, 0}, velocity, 0.2f, Mathf::Infinity, 1.0f / 60);
  EXPECT_TRUE(Near(position, {3, 4, 0}, 1e-3f));
}

TEST(Vector3, ConversionsAndOperators) {
  EXPECT_EQ(Vector3(Vector2(1, 2)), Vector3(1, 2, 0));
  EXPECT_EQ(Vector3(1, 2, 3).xy(), Vector2(1, 2));
  EXPECT_EQ(Vector4(Vector3(1, 2, 3), 1).xyz(), Vector3(1, 2, 3));
  EXPECT_EQ(2.0f * Vector3(1, 2, 3), Vector3(1, 2, 3) * 2.0f);
  EXPECT_EQ(-Vector3(1, 2, 3) + Vector3(1, 2, 3), Vector3::zero());
  Vector3 v{2, 4, 6};
  v /= 2;
  v -= {1, 1, 1};
  EXPECT_EQ(v, Vector3(0, 1, 2));
  EXPECT_NE(Vector3(0, 0, 1e-7f), Vector3::zero());  // == is exact
  EXPECT_EQ(Vector3(1, 2, 3)[2], 3);
  EXPECT_FLOAT_EQ(Vector4::Dot({1, 2, 3, 4}, {1, 1, 1, 1}), 10);
}

}  // namespace
}  // namespace cantoss
