// Keyed curves and colour gradients: what they answer between, on and beyond their keys.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Near.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Gradient.h"

namespace cantoss {
namespace {

using test::Near;
using Wrap = AnimationCurve::WrapMode;

// Takes the curve by value and hands back the changed copy, so one const ramp can serve several
// rows with different wrap modes.
AnimationCurve Wrapped(AnimationCurve c, Wrap pre, Wrap post) {
  c.preWrapMode = pre;
  c.postWrapMode = post;
  return c;
}

// The weights count only on the sides that mode switches on; a row may pass 0 for a side it leaves
// plain.
Keyframe Weighted(float t, float v, float in, float out, float inW, float outW, Keyframe::WeightedMode mode) {
  Keyframe k(t, v, in, out);
  k.inWeight = inW;
  k.outWeight = outW;
  k.weightedMode = mode;
  return k;
}

// Each row pairs a curve with one time and the value worked out by hand. The curve is held by
// value, so rows share no state.
TEST(AnimationCurve, EvaluatesBetweenOnAndBeyondItsKeys) {
  const float inf = std::numeric_limits<float>::infinity();
  const AnimationCurve ramp = AnimationCurve::Linear(0, 0, 1, 1);
  struct Case {
    const char* what;
    AnimationCurve curve;
    float time;
    float expected;
  };
  // Wrapping folds the time into the keyed span before the lookup. For the span 2..4 at time 5, (5
  // - 2) mod 2 = 1 leads to time 3 and value 1. Ping-pong mirrors odd passes, so 1.25 becomes 2 -
  // 1.25 = 0.75. An infinite outgoing tangent turns the segment into a step that holds the left
  // value until the next key. Infinite time cannot be folded, and the last key's value is expected
  // there.
  const Case cases[] = {
      {"no keys", AnimationCurve(), 0.3f, 0},
      {"one key, before it", AnimationCurve({Keyframe(2, 7)}), -5, 7},
      {"one key, after it", AnimationCurve({Keyframe(2, 7)}), 9, 7},
      {"line, inside", AnimationCurve::Linear(0, 0, 2, 4), 0.5f, 1},
      {"line, on its last key", AnimationCurve::Linear(0, 0, 2, 4), 2, 4},
      {"line, clamped before", AnimationCurve::Linear(1, 3, 2, 4), -10, 3},
      {"line, clamped after", AnimationCurve::Linear(1, 3, 2, 4), 10, 4},
      {"same-time line is a constant", AnimationCurve::Linear(1, 3, 1, 9), 5, 3},
      {"constant", AnimationCurve::Constant(0, 1, 2.5f), 0.4f, 2.5f},
      // Flat tangents: the smoothstep 3s^2 - 2s^3.
      {"ease in-out, quarter", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
      {"ease in-out, middle", AnimationCurve::EaseInOut(0, 10, 2, 20), 1, 15},
      // h = (s^3 - 2s^2 + s) m0 + (s^3 - s^2) m1 at s = 0.5, m0 = 1, m1 = -1.
      {"hermite with tangents", AnimationCurve({Keyframe(0, 0, 0, 1), Keyframe(1, 0, -1, 0)}), 0.5f, 0.25f},
      // The tangents scale with the segment's length in time.
      {"hermite over a long segment", AnimationCurve({Keyframe(0, 0, 0, 1), Keyframe(4, 0, -1, 0)}), 2, 1},
      {"middle of three keys", AnimationCurve({Keyframe(0, 0, 0, 1), Keyframe(1, 1, 1, -1), Keyframe(2, 0, -1, 0)}), 1.5f, 0.5f},
      {"loop after", Wrapped(ramp, Wrap::Clamp, Wrap::Loop), 2.25f, 0.25f},
      {"loop before", Wrapped(ramp, Wrap::Loop, Wrap::Clamp), -0.25f, 0.75f},
      {"ping-pong, running back", Wrapped(ramp, Wrap::Clamp, Wrap::PingPong), 1.25f, 0.75f},
      {"ping-pong, forward again", Wrapped(ramp, Wrap::Clamp, Wrap::PingPong), 2.25f, 0.25f},
      {"ping-pong before", Wrapped(ramp, Wrap::PingPong, Wrap::Clamp), -0.25f, 0.25f},
      {"loop of an offset span", Wrapped(AnimationCurve::Linear(2, 0, 4, 2), Wrap::Loop, Wrap::Loop), 5, 1},
      {"clamp beats a loop on the other side", Wrapped(ramp, Wrap::Loop, Wrap::Clamp), 3, 1},
      {"step holds the left key", AnimationCurve({Keyframe(0, 1, 0, inf), Keyframe(1, 5, 0, 0)}), 0.99f, 1},
      {"step reaches the right key on it", AnimationCurve({Keyframe(0, 1, 0, inf), Keyframe(1, 5, 0, 0)}), 1, 5},
      {"infinite time with a loop", Wrapped(ramp, Wrap::Loop, Wrap::Loop), inf, 1},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.what;
  }
}

// With both handles a third of the way along, time is linear in the Bezier parameter, so the
// weighted path must give the plain cubic.
TEST(AnimationCurve, WeightsOfOneThirdDrawTheHermiteCubic) {
  const AnimationCurve plain({Keyframe(0, 1, 0, 3), Keyframe(2, -1, 0.5f, -2), Keyframe(3, 4, 1, 0)});
  std::vector<Keyframe> keys = plain.keys();
  // Only the mode changes here. The test thus relies on a new Keyframe carrying weights of one
  // third.
  for (Keyframe& k : keys) k.weightedMode = Keyframe::WeightedMode::Both;
  const AnimationCurve weighted(keys);
  // The step is a power of two, so t gathers no rounding error and lands exactly on the keys at 0,
  // 2 and 3. The range also reaches half a unit past both ends.
  for (float t = -0.5f; t <= 3.5f; t += 0.125f) EXPECT_NEAR(weighted.Evaluate(t), plain.Evaluate(t), 1e-4f) << t;
}

// The weighted segment is the Bezier curve through its handles: each point of it, taken
// along its parameter, gives a time and the value the curve must answer there.
TEST(AnimationCurve, WeightedKeysFollowTheirBezierHandles) {
  struct Case {
    const char* what;
    Keyframe a, b;
  };
  // In the first row the out handle sits at time 0.9 and the in handle at 0.667, so the handles
  // cross. Time still rises along the curve, which keeps a single value for each time.
  const Case cases[] = {
      {"heavy out handle", Weighted(0, 0, 0, 2, 0, 0.9f, Keyframe::WeightedMode::Out), Keyframe(1, 1, 0, 0)},
      {"light in handle", Keyframe(0, 0, 0, 1), Weighted(2, 1, -3, 0, 0.05f, 0, Keyframe::WeightedMode::In)},
      {"both, uneven", Weighted(1, 2, 0, -4, 0, 0.7f, Keyframe::WeightedMode::Both),
       Weighted(3, 0, 5, 0, 0.2f, 0, Keyframe::WeightedMode::Both)},
  };
  for (const Case& c : cases) {
    const AnimationCurve curve({c.a, c.b});
    const float dt = c.b.time - c.a.time;
    // A side whose weight is switched off counts as one third, whatever number its weight field
    // holds.
    const float w0 = c.a.outWeighted() ? c.a.outWeight : 1.0f / 3;
    const float w1 = c.b.inWeighted() ? c.b.inWeight : 1.0f / 3;
    // Control points of the Bezier in time and value. For the light in handle, dt is 2 and w1 is
    // 0.05, so the third point lies at time 2 - 0.1 = 1.9 and value 1 - 0.1 * -3 = 1.3.
    const double px[4] = {c.a.time, c.a.time + w0 * dt, c.b.time - w1 * dt, c.b.time};
    const double py[4] = {c.a.value, c.a.value + w0 * dt * c.a.outTangent, c.b.value - w1 * dt * c.b.inTangent, c.b.value};
    for (int i = 0; i <= 40; ++i) {
      const double u = i / 40.0, v = 1 - u;
      // Cubic Bernstein weights; they sum to 1, so u = 0 and u = 1 give the keys themselves.
      const double basis[4] = {v * v * v, 3 * v * v * u, 3 * v * u * u, u * u * u};
      double x = 0, y = 0;
      for (int k = 0; k < 4; ++k) {
        x += basis[k] * px[k];
        y += basis[k] * py[k];
      }
      // Evaluate receives the time alone, never u, so it has to reach the same point on its own.
      // The tolerance is wider than for plain segments.
      EXPECT_NEAR(curve.Evaluate(static_cast<float>(x)), y, 2e-3) << c.what << " at u " << u;
    }
    EXPECT_FLOAT_EQ(curve.Evaluate(c.a.time), c.a.value) << c.what;
    EXPECT_FLOAT_EQ(curve.Evaluate(c.b.time), c.b.value) << c.what;
  }
}

// Returned indices are positions after sorting, and -1 means that the call was refused. The steps
// build on each other, so their order matters.
TEST(AnimationCurve, KeysStayInTimeOrder) {
  AnimationCurve c;
  EXPECT_EQ(c.AddKey(1, 10), 0);
  // Time 0 sorts before the existing key at 1, which moves up to index 1.
  EXPECT_EQ(c.AddKey(0, 0), 0);
  EXPECT_EQ(c.AddKey(0.5f, 5), 1);
  EXPECT_EQ(c.AddKey(0.5f, 99), -1) << "a second key at one time";
  ASSERT_EQ(c.length(), 3);
  EXPECT_EQ(c.keys()[2].value, 10);

  // The times go from 0, 0.5, 1 to 0.5, 1, 2, so an index held from before the move may now name
  // another key.
  EXPECT_EQ(c.MoveKey(0, Keyframe(2, 20)), 2) << "moved past the others";
  EXPECT_EQ(c.keys()[0].time, 0.5f);
  EXPECT_EQ(c.MoveKey(0, Keyframe(1, 0)), -1) << "onto another key's time";
  EXPECT_EQ(c.keys()[0].value, 5) << "a refused move changes nothing";
  EXPECT_EQ(c.MoveKey(7, Keyframe(9, 0)), -1);

  // Removes the key at time 1. The following call with -1 must be ignored, which leaves the times
  // 0.5 and 2.
  c.RemoveKey(1);
  c.RemoveKey(-1);
  ASSERT_EQ(c.length(), 2);
  EXPECT_EQ(c.keys()[1].time, 2);
}

TEST(Gradient, BlendsOrHoldsItsKeys) {
  Gradient redGreen;
  // Colour and alpha have separate key lists with their own times. Here alpha falls from 1 to 0
  // while red turns to green, so a quarter of the way gives alpha 0.75.
  redGreen.SetKeys({{Color::red(), 0}, {Color::green(), 1}}, {{1, 0}, {0, 1}});
  Gradient fixed = redGreen;
  fixed.mode = GradientMode::Fixed;
  Gradient inner;
  // An empty alpha list means opaque, as the expected alpha of 1 shows.
  inner.SetKeys({{Color::blue(), 0.8f}, {Color::red(), 0.2f}}, {});  // given out of order
  Gradient stops;
  // At 0.75 the colour is halfway from white to red. At 0.1 it is 0.1 / 0.5 = 0.2 of the way from
  // black to white.
  stops.SetKeys({{Color::black(), 0}, {Color::white(), 0.5f}, {Color::red(), 1}}, {{0.5f, 0.5f}});
  struct Case {
    const char* what;
    // Held by reference, so the gradients must be declared before the table and outlive it.
    const Gradient& g;
    float time;
    Color expected;
  };
  const Gradient empty;
  const Case cases[] = {
      {"no keys: white", empty, 0.4f, Color::white()},
      {"blend, quarter", redGreen, 0.25f, {0.75f, 0.25f, 0, 0.75f}},
      {"blend, on the first key", redGreen, 0, {1, 0, 0, 1}},
      {"blend, time past 1 counts as 1", redGreen, 3, {0, 1, 0, 0}},
      {"blend, time before 0 counts as 0", redGreen, -3, {1, 0, 0, 1}},
      {"fixed: the next key's value", fixed, 0.25f, {0, 1, 0, 0}},
      {"fixed, on the first key", fixed, 0, {1, 0, 0, 1}},
      {"before the first key: that key", inner, 0.1f, Color::red()},
      {"after the last key: that key", inner, 0.9f, Color::blue()},
      {"sorted keys, middle", inner, 0.5f, {0.5f, 0, 0.5f, 1}},
      {"second segment", stops, 0.75f, {1, 0.5f, 0.5f, 0.5f}},
      {"one alpha key holds everywhere", stops, 0.1f, {0.2f, 0.2f, 0.2f, 0.5f}},
  };
  for (const Case& c : cases) EXPECT_TRUE(Near(c.g.Evaluate(c.time), c.expected)) << c.what;
}

}  // namespace
}  // namespace cantoss
