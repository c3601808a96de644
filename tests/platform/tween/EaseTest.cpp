// The ease curves: values at a few ratios against the classic formulas, the exact ends,
// the overshoot shapes of Back and Elastic, Bounce staying within its range, parameters,
// and look-up by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

#include "platform/tween/Ease.h"

namespace cantoss::tween {
namespace {

struct EaseCase {
  Ease::Type ease;
  float at[3];  // at 0.25, 0.5, 0.75
};

// Worked out from the textbook definitions, not from our code.
constexpr EaseCase kCases[] = {
    {Ease::Linear, {0.250000f, 0.500000f, 0.750000f}},
    {Ease::InSine, {0.076120f, 0.292893f, 0.617317f}},
    {Ease::OutSine, {0.382683f, 0.707107f, 0.923880f}},
    {Ease::InOutSine, {0.146447f, 0.500000f, 0.853553f}},
    {Ease::InQuad, {0.062500f, 0.250000f, 0.562500f}},
    {Ease::OutQuad, {0.437500f, 0.750000f, 0.937500f}},
    {Ease::InOutQuad, {0.125000f, 0.500000f, 0.875000f}},
    {Ease::InCubic, {0.015625f, 0.125000f, 0.421875f}},
    {Ease::OutCubic, {0.578125f, 0.875000f, 0.984375f}},
    {Ease::InOutCubic, {0.062500f, 0.500000f, 0.937500f}},
    {Ease::InQuart, {0.003906f, 0.062500f, 0.316406f}},
    {Ease::OutQuart, {0.683594f, 0.937500f, 0.996094f}},
    {Ease::InOutQuart, {0.031250f, 0.500000f, 0.968750f}},
    {Ease::InQuint, {0.000977f, 0.031250f, 0.237305f}},
    {Ease::OutQuint, {0.762695f, 0.968750f, 0.999023f}},
    {Ease::InOutQuint, {0.015625f, 0.500000f, 0.984375f}},
    {Ease::InExpo, {0.005524f, 0.031250f, 0.176777f}},
    {Ease::OutExpo, {0.823223f, 0.968750f, 0.994476f}},
    {Ease::InOutExpo, {0.015625f, 0.500000f, 0.984375f}},
    {Ease::InCirc, {0.031754f, 0.133975f, 0.338562f}},
    {Ease::OutCirc, {0.661438f, 0.866025f, 0.968246f}},
    {Ease::InOutCirc, {0.066987f, 0.500000f, 0.933013f}},
    {Ease::InBack, {-0.064137f, -0.087698f, 0.182590f}},
    {Ease::OutBack, {0.817410f, 1.087697f, 1.064137f}},
    {Ease::InOutBack, {-0.099682f, 0.500000f, 1.099682f}},
    {Ease::InElastic, {-0.005524f, -0.015625f, 0.088388f}},
    {Ease::OutElastic, {0.911612f, 1.015625f, 1.005524f}},
    {Ease::InOutElastic, {0.011969f, 0.500000f, 0.988031f}},
    {Ease::InBounce, {0.027344f, 0.234375f, 0.527344f}},
    {Ease::OutBounce, {0.472656f, 0.765625f, 0.972656f}},
    {Ease::InOutBounce, {0.117188f, 0.500000f, 0.882812f}},
};
static_assert(std::size(kCases) == Ease::kCount, "every ease has a row");

TEST(EaseTest, EveryEaseMatchesItsFormulaAndEndsExactly) {
  for (const EaseCase& c : kCases) {
    const std::string name(Ease::Name(c.ease));
    SCOPED_TRACE(name);
    EXPECT_EQ(Ease::Evaluate(c.ease, 0.0f), 0.0f);
    EXPECT_EQ(Ease::Evaluate(c.ease, 1.0f), 1.0f);
    EXPECT_NEAR(Ease::Evaluate(c.ease, 0.25f), c.at[0], 2e-6f);
    EXPECT_NEAR(Ease::Evaluate(c.ease, 0.5f), c.at[1], 2e-6f);
    EXPECT_NEAR(Ease::Evaluate(c.ease, 0.75f), c.at[2], 2e-6f);
    // Out of range ratios are clamped.
    EXPECT_EQ(Ease::Evaluate(c.ease, -0.5f), 0.0f);
    EXPECT_EQ(Ease::Evaluate(c.ease, 1.5f), 1.0f);
    // The name round-trips and evaluates alike.
    ASSERT_EQ(Ease::FromName(name), c.ease);
    EXPECT_EQ(Ease::Evaluate(name, 0.25f), Ease::Evaluate(c.ease, 0.25f));
  }
}

struct Range {
  float min = 1e9f, max = -1e9f;
  int crossingsOfOne = 0;
};

Range Sample(Ease::Type ease) {
  Range r;
  int side = 0;  // which side of 1 the curve was last seen on
  for (int i = 0; i <= 1000; ++i) {
    const float v = Ease::Evaluate(ease, i / 1000.0f);
    r.min = std::min(r.min, v);
    r.max = std::max(r.max, v);
    const int now = v > 1.0f ? 1 : (v < 1.0f ? -1 : 0);
    if (now != 0) {
      if (side != 0 && now != side) ++r.crossingsOfOne;
      side = now;
    }
  }
  return r;
}

TEST(EaseTest, BackAndElasticOvershootBounceStaysInside) {
  const Range inBack = Sample(Ease::InBack);
  EXPECT_NEAR(inBack.min, -0.1f, 0.001f);  // the classic 10 % dip
  EXPECT_EQ(inBack.max, 1.0f);
  const Range outBack = Sample(Ease::OutBack);
  EXPECT_NEAR(outBack.max, 1.1f, 0.001f);
  EXPECT_EQ(outBack.min, 0.0f);
  // Elastic Out rings around its end several times; In mirrors it below 0.
  const Range outElastic = Sample(Ease::OutElastic);
  EXPECT_GT(outElastic.max, 1.3f);
  EXPECT_GE(outElastic.crossingsOfOne, 3);
  EXPECT_LT(Sample(Ease::InElastic).min, -0.3f);
  for (Ease::Type bounce : {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce}) {
    const Range r = Sample(bounce);
    EXPECT_GE(r.min, 0.0f) << Ease::Name(bounce);
    EXPECT_LE(r.max, 1.0f) << Ease::Name(bounce);
  }
  // Out Bounce touches 1 at the end of its first fall (t = 1 / 2.75).
  EXPECT_NEAR(Ease::Evaluate(Ease::OutBounce, 1.0f / 2.75f), 1.0f, 1e-5f);
}

TEST(EaseTest, ParametersShapeBackAndElastic) {
  // No overshoot: Back In is then t^3.
  EXPECT_NEAR(Ease::Evaluate(Ease::InBack, 0.5f, 0.0f), 0.125f, 1e-6f);
  EXPECT_NEAR(Ease::Evaluate(Ease::InBack, 0.5f, 3.0f), -0.25f, 1e-6f);
  // Elastic Out with amplitude 1.9 (the bubble's pop-in) swings much further.
  EXPECT_NEAR(Ease::Evaluate(Ease::OutElastic, 0.1f, 1.9f), 1.949553f, 1e-5f);
  EXPECT_NEAR(Ease::Evaluate(Ease::OutElastic, 0.25f, 1.9f), 0.664282f, 1e-5f);
  EXPECT_EQ(Ease::Evaluate(Ease::OutElastic, 1.0f, 1.9f), 1.0f);
  // An amplitude below 1 counts as 1.
  EXPECT_EQ(Ease::Evaluate(Ease::OutElastic, 0.3f, 0.2f), Ease::Evaluate(Ease::OutElastic, 0.3f));
}

TEST(EaseTest, EasedValueAndUnknownNames) {
  // The launcher's power: half the drag with InCubic gives 0.125.
  EXPECT_FLOAT_EQ(Ease::EasedValue(0.0f, 1.0f, 0.5f, Ease::InCubic), 0.125f);
  EXPECT_EQ(Ease::EasedValue(0.1f, 0.7f, 1.0f, Ease::OutQuad), 0.7f);
  EXPECT_EQ(Ease::FromName("incubic"), std::nullopt);
  EXPECT_EQ(Ease::FromName(""), std::nullopt);
  EXPECT_EQ(Ease::Evaluate("Wobble", 0.5f), std::nullopt);
  EXPECT_EQ(Ease::Name(static_cast<Ease::Type>(200)), "");
}

}  // namespace
}  // namespace cantoss::tween
