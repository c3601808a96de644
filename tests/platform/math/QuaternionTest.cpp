/*
 * Checks the rotation conventions and the conversions to and from Euler angles, axis and angle,
 * and directions. One rotation has two quaternions and many Euler triples, so results are mainly
 * judged by the angle between rotations or by where they send a vector. Exact comparison is kept
 * for cases with one agreed answer, such as the identity returned for degenerate input.
 */
#include <gtest/gtest.h>

#include "Near.h"
#include "platform/math/Math.h"

namespace cantoss {
namespace {

using test::Near;
using test::SameRotation;

TEST(Quaternion, PositiveAnglesTurnClockwiseInTheLeftHandedWorld) {
  struct Case {
    Vector3 euler, from, to;
  };
  // Each row turns one axis by a quarter or half turn, so a wrong sign sends the vector to the
  // opposite side instead of slightly off.
  const Case cases[] = {
      {{0, 90, 0}, Vector3::forward(), Vector3::right()},  // yaw right
      {{90, 0, 0}, Vector3::forward(), Vector3::down()},   // pitch nose down
      {{90, 0, 0}, Vector3::up(), Vector3::forward()},
      {{0, 0, 90}, Vector3::right(), Vector3::up()},       // roll
      {{0, 180, 0}, Vector3::forward(), Vector3::back()},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.from, c.to, 1e-5f)) << c.euler;
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
  const Vector3 angles[] = {{30, 45, 60}, {-20, 170, 5}, {89, -30, 200}, {90, 30, 20}, {0, 0, 0},
                            {360, 720, -360}};
  for (const Vector3& e : angles) {
    // The rightmost factor acts first, so this spells out roll, then pitch, then yaw.
    const Quaternion expected = Quaternion::AngleAxis(e.y, Vector3::up()) *
                                Quaternion::AngleAxis(e.x, Vector3::right()) *
                                Quaternion::AngleAxis(e.z, Vector3::forward());
    EXPECT_TRUE(SameRotation(Quaternion::Euler(e.x, e.y, e.z), expected)) << e;
  }
}

TEST(Quaternion, EulerAnglesRoundTripIntoZeroTo360) {
  struct Case {
    Vector3 in, out;
  };
  // Here the angles themselves are compared, so the rows also fix which triple is chosen: each
  // angle is brought into 0..360, as with 400 becoming 40.
  const Case cases[] = {
      {{10, 20, 30}, {10, 20, 30}},
      {{-10, -20, -30}, {350, 340, 330}},
      {{45, 400, 0}, {45, 40, 0}},
      {{80, 190, 350}, {80, 190, 350}},
      {{0, 0, 0}, {0, 0, 0}},
      {{180, 0, 0}, {0, 180, 180}},  // the same rotation, pitch folded into -90..90
  };
  for (const Case& c : cases) {
    const Vector3 e = Quaternion::Euler(c.in).eulerAngles();
    EXPECT_TRUE(Near(e, c.out, 2e-3f)) << c.in << " gave " << e;
  }
}

TEST(Quaternion, EulerAnglesRebuildTheRotationEvenAtGimbalLock) {
  // At pitch 90 yaw and roll turn about the same line and only their difference counts: {90, 30,
  // 20} is the same rotation as {90, 10, 0}. At -90 their sum counts. The original angles cannot
  // be recovered there, so the test rebuilds the rotation instead.
  const Vector3 angles[] = {{90, 30, 20}, {-90, 10, 40}, {89.99f, 5, 5}, {270, 0, 0},
                            {123, 234, 345}, {-45, 300, 100}};
  for (const Vector3& in : angles) {
    const Quaternion q = Quaternion::Euler(in);
    const Vector3 e = q.eulerAngles();
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0) << in;
      // The upper end is open: a full turn has to come back as 0, not 360.
      EXPECT_LT(e[i], 360) << in;
    }
    EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q, 0.05f)) << in << " gave " << e;
  }
}

TEST(Quaternion, LookRotationPointsForwardAndKeepsUpUpright) {
  // The last direction is almost straight up but still has a defined roll, so the checks on up and
  // right apply to it as well.
  const Vector3 directions[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {1, 2, 3}, {-4, -1, 0.5f},
                                {0.001f, 1, 0}};
  for (const Vector3& d : directions) {
    const Quaternion q = Quaternion::LookRotation(d);
    EXPECT_TRUE(Near(q * Vector3::forward(), d.normalized(), 1e-5f)) << d;
    const Vector3 up = q * Vector3::up();
    EXPECT_GE(up.y, 0) << d;
    // The local right stays horizontal: up lies in the plane of forward and world up.
    EXPECT_NEAR((q * Vector3::right()).y, 0, 1e-5f) << d;
  }
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0)));
  // A zero direction has nothing to look along, so the identity is the agreed answer.
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());

  // Looking straight along upwards has no defined roll; the forward must still be right.
  const Quaternion straightUp = Quaternion::LookRotation(Vector3::up());
  EXPECT_TRUE(Near(straightUp * Vector3::forward(), Vector3::up(), 1e-5f));

  // With an explicit up vector the roll follows it: the local up ends on world right.
  const Quaternion tilted = Quaternion::LookRotation(Vector3::forward(), Vector3::right());
  EXPECT_TRUE(Near(tilted * Vector3::up(), Vector3::right(), 1e-5f));
}

TEST(Quaternion, FromToRotationMapsOneDirectionOntoAnother) {
  struct Case {
    Vector3 from, to;
  };
  // Lengths do not matter, only directions. In the two opposite pairs the cross product vanishes
  // and gives no axis, and any perpendicular one will do, so only the mapped vector and the unit
  // length are checked.
  const Case cases[] = {{{1, 0, 0}, {0, 1, 0}},  {{0, 0, 2}, {0, 0, 5}},   {{1, 0, 0}, {-1, 0, 0}},
                        {{0, 1, 0}, {0, -3, 0}}, {{1, 2, 3}, {-3, 0.5f, 2}}};
  for (const Case& c : cases) {
    const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
    EXPECT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1, 1e-5f);
    EXPECT_TRUE(Near(q * c.from.normalized(), c.to.normalized(), 1e-5f)) << c.from << " " << c.to;
  }
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity());
}

TEST(Quaternion, AngleAxisRoundTripAndAngleBetween) {
  float angle = -1;
  Vector3 axis;
  // The axis has length 2 and must be normalised, or the quaternion would not be a unit one and
  // the angle would come back wrong.
  Quaternion::AngleAxis(75, {0, 2, 0}).ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 75, 1e-3f);
  EXPECT_TRUE(Near(axis, Vector3::up(), 1e-5f));
  // No rotation has no axis of its own. The variable still holds up from the call before, so this
  // proves that right is written to it.
  Quaternion::identity().ToAngleAxis(angle, axis);
  EXPECT_FLOAT_EQ(angle, 0);
  EXPECT_EQ(axis, Vector3::right());
  EXPECT_EQ(Quaternion::AngleAxis(30, Vector3::zero()), Quaternion::identity());

  const Quaternion a = Quaternion::Euler(10, 20, 30);
  // The extra turn is applied after a, so the angle between the two is 40 whatever a is.
  const Quaternion b = Quaternion::AngleAxis(40, Vector3(1, 1, 0)) * a;
  EXPECT_NEAR(Quaternion::Angle(a, b), 40, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(a, {-a.x, -a.y, -a.z, -a.w}), 0, 1e-3f);  // q and -q
  // A yaw of 270 is 90 the other way, and Angle reports the smaller one.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 270, 0)), 90, 1e-3f);
  EXPECT_TRUE(SameRotation(Quaternion::Inverse(a) * a, Quaternion::identity(), 1e-3f));
  EXPECT_TRUE(Near(Quaternion::Inverse(a) * (a * Vector3(1, 2, 3)), {1, 2, 3}));
}

TEST(Quaternion, InterpolationTakesTheShortArc) {
  const Quaternion yaw90 = Quaternion::Euler(0, 90, 0);
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::identity(), yaw90, 0.5f),
                           Quaternion::Euler(0, 45, 0)));
  // Slerp clamps t, so 3 stops at the end rotation. The unclamped form goes on past it: twice 90
  // is 180.
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::identity(), yaw90, 3), yaw90));
  EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(Quaternion::identity(), yaw90, 2),
                           Quaternion::Euler(0, 180, 0)));
  // The same end rotation written as -q still goes the short way.
  const Quaternion negated{-yaw90.x, -yaw90.y, -yaw90.z, -yaw90.w};
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::identity(), negated, 0.5f),
                           Quaternion::Euler(0, 45, 0)));
  // A straight blend of two unit quaternions is shorter than 1, so Lerp has to normalise its
  // result. At one half it meets the arc exactly, which is why 45 degrees is expected here too.
  const Quaternion l = Quaternion::Lerp(Quaternion::identity(), negated, 0.5f);
  EXPECT_NEAR(Quaternion::Dot(l, l), 1, 1e-5f);
  EXPECT_TRUE(SameRotation(l, Quaternion::Euler(0, 45, 0)));
  // Nearly equal rotations blend without dividing by a vanishing sine.
  const Quaternion close = Quaternion::Euler(0, 0.01f, 0);
  // The tighter tolerance matters: with the default of 0.01 degrees, a result that never left the
  // identity would be only 0.005 off and would pass.
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::identity(), close, 0.5f),
                           Quaternion::Euler(0, 0.005f, 0), 1e-3f));

  const Quaternion step = Quaternion::RotateTowards(Quaternion::identity(), yaw90, 30);
  EXPECT_TRUE(SameRotation(step, Quaternion::Euler(0, 30, 0)));
  // The allowed step exceeds the 90 degrees left, so the target is returned and not overshot.
  EXPECT_EQ(Quaternion::RotateTowards(Quaternion::identity(), yaw90, 120), yaw90);
}

TEST(Quaternion, CompositionAppliesTheRightHandSideFirst) {
  const Quaternion yaw = Quaternion::Euler(0, 90, 0), pitch = Quaternion::Euler(90, 0, 0);
  const Vector3 v{1, 2, 3};
  EXPECT_TRUE(Near((yaw * pitch) * v, yaw * (pitch * v)));
  // Pitch sends forward to down, which yaw leaves alone. In the other order yaw sends forward to
  // right, which is the pitch axis and stays put.
  EXPECT_TRUE(Near((yaw * pitch) * Vector3::forward(), Vector3::down(), 1e-5f));
  EXPECT_TRUE(Near((pitch * yaw) * Vector3::forward(), Vector3::right(), 1e-5f));
  Quaternion q = Quaternion::identity();
  q *= yaw;
  EXPECT_EQ(q, yaw);
  EXPECT_EQ(Quaternion(), Quaternion::identity());
  // A quaternion of length zero cannot be scaled to 1, so the identity stands in and no division
  // by zero takes place.
  EXPECT_EQ(Quaternion::Normalize({0, 0, 0, 0}), Quaternion::identity());
}

}  // namespace
}  // namespace cantoss
