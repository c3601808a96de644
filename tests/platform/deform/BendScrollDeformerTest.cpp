// The bend-scroll deformer: the flat stretch between the bends, the curl beyond them, and
// the gap as scene data and wiring set it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/deform/BendScrollDeformer.h"
#include "platform/engine/TypeRegistry.h"
#include "support/EngineFixture.h"

namespace cantoss::deform {
namespace {

constexpr float kPi = 3.14159265f;

class BendScrollDeformerTest : public testing::EngineTest {
 protected:
  BendScrollDeformer& MakeDeformer(float gap, float radius) {
    auto& d = GameObject::Create("Scroll").AddComponent<BendScrollDeformer>();
    d.gap = gap;
    d.radius = radius;
    return d;
  }
};

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(BendScrollDeformerTest, PointsMapByWhereTheyLieAgainstTheBends) {
  // gap 0.4 around 0: bends at y = -0.2 and 0.2; rolls of radius 0.1.
  BendScrollDeformer& d = MakeDeformer(0.4f, 0.1f);
  struct Case {
    const char* what;
    Vector3 rest;
    Vector3 expected;
  };
  const Case cases[] = {
      {"middle of the gap stays", {0.3f, 0.0f, 0.0f}, {0.3f, 0.0f, 0.0f}},
      {"on the upper bend stays", {0.0f, 0.2f, 0.0f}, {0.0f, 0.2f, 0.0f}},
      {"quarter turn past the upper bend", {0.5f, 0.2f + kPi * 0.1f / 2, 0.0f}, {0.5f, 0.3f, -0.1f}},
      {"half turn past the upper bend", {0.0f, 0.2f + kPi * 0.1f, 0.0f}, {0.0f, 0.2f, -0.2f}},
      {"full turn comes back to the bend", {0.0f, 0.2f + 2 * kPi * 0.1f, 0.0f}, {0.0f, 0.2f, 0.0f}},
      {"quarter turn past the lower bend", {0.0f, -0.2f - kPi * 0.1f / 2, 0.0f}, {0.0f, -0.3f, -0.1f}},
      {"a point off the sheet winds at radius plus its height", {0.0f, 0.2f + kPi * 0.1f / 2, 0.05f},
       {0.0f, 0.35f, -0.1f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectNear(d.DeformPoint(c.rest), c.expected);
  }
}

TEST_F(BendScrollDeformerTest, WideningTheGapUnrollsTheSheet) {
  BendScrollDeformer& d = MakeDeformer(0.11f, 0.05f);
  const Vector3 p(0, 0.25f, 0);
  EXPECT_LT(d.DeformPoint(p).z, -1e-3f);  // rolled up
  d.SetGap(0.6f);
  EXPECT_FLOAT_EQ(d.lowerBend(), -0.3f);
  EXPECT_FLOAT_EQ(d.upperBend(), 0.3f);
  ExpectNear(d.DeformPoint(p), p);  // now on the flat stretch

  // A negative gap is a closed scroll: both bends at the centre.
  d.SetGap(-1.0f);
  EXPECT_FLOAT_EQ(d.lowerBend(), 0.0f);
  EXPECT_FLOAT_EQ(d.upperBend(), 0.0f);
  // No radius: flat whatever the gap.
  d.radius = 0;
  ExpectNear(d.DeformPoint(p), p);
}

TEST_F(BendScrollDeformerTest, DeformMapsEveryPointAndKeepsLengthsAlongTheSheet) {
  BendScrollDeformer& d = MakeDeformer(0.2f, 0.1f);
  std::vector<Vector3> sheet;
  for (int i = 0; i <= 40; ++i) sheet.emplace_back(0.0f, -0.5f + 0.025f * static_cast<float>(i), 0.0f);
  std::vector<Vector3> out(sheet.size());
  d.Deform(sheet, out);
  float length = 0;
  for (size_t i = 1; i < out.size(); ++i) length += (out[i] - out[i - 1]).magnitude();
  // Chords of a curve are a little shorter than the curve.
  EXPECT_NEAR(length, 1.0f, 0.01f);
  ExpectNear(out[20], sheet[20]);
}

TEST_F(BendScrollDeformerTest, SceneDataAndWiringSetTheGap) {
  LoadScene(R"({"objects": [{"id": "s", "name": "Scroll", "components": [
    {"type": "BendScrollDeformer", "gap": 0.11, "radius": 0.02, "center": 0.5}]}]})");
  auto* d = FindObjectOfType<BendScrollDeformer>();
  ASSERT_NE(d, nullptr);
  EXPECT_FLOAT_EQ(d->gap, 0.11f);
  EXPECT_FLOAT_EQ(d->radius, 0.02f);
  EXPECT_FLOAT_EQ(d->lowerBend(), 0.5f - 0.055f);
  EXPECT_TRUE(CallMethod(*d, "SetGap", 0.6f));
  EXPECT_FLOAT_EQ(d->gap, 0.6f);
}

}  // namespace
}  // namespace cantoss::deform
