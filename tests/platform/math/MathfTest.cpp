/*
 * Pins down the scalar maths helpers at the points where simple formulas go astray: ties, range
 * ends, negative input, empty ranges and values too large for an int. The helpers are called with
 * plain numbers and keep nothing between calls. SmoothDamp is the exception in form, as its caller
 * carries the velocity from one call to the next.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "platform/math/Mathf.h"

namespace cantoss {
namespace {

TEST(Mathf, ApproximatelyIsRelativeAwayFromZeroAndDenormalNearIt) {
  struct Case {
    float a, b;
    bool expected;
  };
  // At 1e6 a gap of 0.5 is within the tolerance of 1 and a gap of 2 is not. Near zero the relative
  // part vanishes and a floor between 7 and 9 times Epsilon remains.
  const Case cases[] = {
      {1.0f, 1.0f, true},
      {1.0f, 1.0f + 1e-7f, true},
      {1.0f, 1.00001f, false},
      {1e6f, 1e6f + 0.5f, true},  // tolerance scales with the magnitude: 1 here
      {1e6f, 1e6f + 2.0f, false},
      {-1.0f, 1.0f, false},
      {0.0f, 0.0f, true},
      {0.0f, Mathf::Epsilon * 7, true},
      {0.0f, Mathf::Epsilon * 9, false},
      {0.0f, 1e-30f, false},  // no absolute slack of 1e-6 near zero
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    // Swapping the arguments must not change the answer.
    EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.expected) << c.b << " vs " << c.a;
  }
}

TEST(Mathf, RoundSendsHalvesToTheEvenNeighbour) {
  struct Case {
    float in, out;
  };
  // The last two rows defeat rounding by floor(x + 0.5) in floats: 0.49999997 + 0.5 rounds up to
  // 1, and 8388609 + 0.5 rounds to 8388610.
  const Case cases[] = {{0.5f, 0},   {1.5f, 2},   {2.5f, 2},   {3.5f, 4},  {-0.5f, 0},
                        {-1.5f, -2}, {-2.5f, -2}, {2.4f, 2},   {2.6f, 3},  {-2.6f, -3},
                        {0.49999997f, 0}, {8388609.0f, 8388609.0f}};
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::Round(c.in), c.out) << c.in;
    EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
  }
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
  EXPECT_EQ(Mathf::CeilToInt(1.0001f), 2);
}

// Converting an out-of-range float to int is undefined in C++, so the limits have to be applied
// before the cast. NaN gives 0.
TEST(Mathf, FloatToIntSaturatesInsteadOfOverflowing) {
  EXPECT_EQ(Mathf::RoundToInt(1e10f), INT_MAX);
  EXPECT_EQ(Mathf::FloorToInt(-1e10f), INT_MIN);
  EXPECT_EQ(Mathf::CeilToInt(Mathf::Infinity), INT_MAX);
  EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), 0);
}

TEST(Mathf, AnglesWrapTheShortWayRound) {
  struct Case {
    float current, target, delta;
  };
  // The difference is folded into 0..360, and anything above 180 loses a full turn: 270 becomes
  // -90. Exactly half a turn stays +180, even for a target of -180.
  const Case cases[] = {{0, 90, 90},    {0, 270, -90},  {350, 10, 20},   {10, 350, -20},
                        {0, 180, 180},  {0, -180, 180}, {1080, 90, 90},  {0, 540, 180},
                        {-720, 1, 1},   {45, 45, 0}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.current, c.target), c.delta) << c.current << " -> " << c.target;

  // The result is not folded back: 350 plus half of the 20 degree gap is 360, not 0.
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 2.0f), 370);  // t is clamped
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
  // The step covers the whole gap, so the target comes back as given, 10 and not 370.
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 50), 10);
}

TEST(Mathf, RepeatAndPingPongFoldIntoTheirRange) {
  EXPECT_FLOAT_EQ(Mathf::Repeat(7, 3), 1);
  // The remainder takes the sign of the length, unlike fmod, which would give -1.
  EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 3), 2);
  EXPECT_FLOAT_EQ(Mathf::Repeat(3, 3), 0);
  EXPECT_FLOAT_EQ(Mathf::PingPong(1, 2), 1);
  // The cycle is twice the length: 3 lies in the falling half of 0..4 and gives 4 - 3 = 1.
  EXPECT_FLOAT_EQ(Mathf::PingPong(3, 2), 1);
  EXPECT_FLOAT_EQ(Mathf::PingPong(4, 2), 0);
  EXPECT_FLOAT_EQ(Mathf::PingPong(-1, 2), 1);
}

TEST(Mathf, InterpolationClampsWhereItSaysSo) {
  EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, 1.5f), 20);
  EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(10, 20, 1.5f), 25);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 30), 1);
  // A reversed range works too: (12 - 20) / (10 - 20) = 0.8.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(20, 10, 12), 0.8f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(5, 5, 7), 0);  // empty range: no division by zero
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 1, 0.25f), 0.15625f);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(2, 4, -1), 2);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, -10, 30), -10);
  EXPECT_FLOAT_EQ(Mathf::Sign(0), 1);
  EXPECT_FLOAT_EQ(Mathf::Sign(-0.1f), -1);
}

TEST(Mathf, PowersOfTwo) {
  struct Case {
    int in, closest, next;
  };
  // A tie goes up: 6 is 2 away from both 4 and 8 and gives 8. Input below 1 gives 1. For INT_MAX
  // the next power would be 2^31, which an int cannot hold, so the result stays at 2^30.
  const Case cases[] = {{-5, 1, 1},   {0, 1, 1},     {1, 1, 1},       {3, 4, 4},
                        {5, 4, 8},    {6, 8, 8},     {100, 128, 128}, {1024, 1024, 1024},
                        {INT_MAX, 1 << 30, 1 << 30}};
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.in), c.closest) << c.in;
    EXPECT_EQ(Mathf::NextPowerOfTwo(c.in), c.next) << c.in;
  }
  EXPECT_FALSE(Mathf::IsPowerOfTwo(0));
  EXPECT_FALSE(Mathf::IsPowerOfTwo(-4));
  EXPECT_FALSE(Mathf::IsPowerOfTwo(6));
  EXPECT_TRUE(Mathf::IsPowerOfTwo(1));
  EXPECT_TRUE(Mathf::IsPowerOfTwo(1 << 30));
}

TEST(Mathf, SmoothDampSettlesWithoutOvershootAndIgnoresEmptyFrames) {
  float value = 0, velocity = 0;
  float highest = 0;
  for (int frame = 0; frame < 300; ++frame) {
    // The velocity is both input and output, so the same variable must be passed in each frame.
    // The 300 frames make 5 seconds, far longer than the smoothing time of 0.3.
    value = Mathf::SmoothDamp(value, 10, velocity, 0.3f, Mathf::Infinity, 1.0f / 60);
    highest = Mathf::Max(highest, value);
  }
  EXPECT_NEAR(value, 10, 1e-3f);
  EXPECT_LE(highest, 10);

  velocity = 4;
  // A frame of zero length must leave both value and velocity as they were, and must not divide by
  // the time step.
  EXPECT_EQ(Mathf::SmoothDamp(2, 10, velocity, 0.3f, 100, 0), 2);
  EXPECT_EQ(velocity, 4);

  // maxSpeed limits how far one call may move.
  velocity = 0;
  const float step = Mathf::SmoothDamp(0, 1000, velocity, 1, 1, 0.1f);
  EXPECT_LT(step, 1.0f);
}

}  // namespace
}  // namespace cantoss
