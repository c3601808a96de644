// Curves and gradients as scene data: the forms designers write, and what is refused with
// the field named.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/CurveCodecs.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "support/EngineFixture.h"

namespace cantoss {
namespace {

using ::testing::HasSubstr;

// A component holding one field of each type under test, so that a scene load has to run both
// codecs and leave the result where a test can read it.
class Curved : public Component {
 public:
  AnimationCurve curve;
  Gradient gradient;
};

// The name given here is what a scene writes as "type", and the field names are the JSON members.
// The same names appear in the error path, so renaming one changes the texts the refusal test
// compares.
CANTOSS_TYPE(Curved) {
  t.Base<Component>();
  t.Field("curve", &Curved::curve);
  t.Field("gradient", &Curved::gradient);
}

// Wraps the fields in a scene of one object with one component, so every error path begins with
// objects[0] > "A" > Curved. The text lands right after a comma: it must hold at least one member,
// since an empty one would leave a trailing comma and fail as bad JSON.
std::string Scene(const std::string& fields) {
  return R"({"objects": [{"name": "A", "components": [{"type": "Curved", )" + fields + "}]}]}";
}

class CurveCodecsTest : public testing::EngineTest {
 protected:
  // A failed load is reported here but does not stop the test, and the result is then null if "A"
  // was not found, so callers assert on the pointer first. Each load replaces the scene, so a
  // pointer from an earlier call must not be used after the next.
  Curved* Load(const std::string& fields) {
    const std::string error = engine().LoadSceneFromJson(Scene(fields), "curved");
    EXPECT_EQ(error, "") << fields;
    GameObject* go = engine().Find("A");
    return go == nullptr ? nullptr : go->GetComponent<Curved>();
  }
};

TEST_F(CurveCodecsTest, CurveFormsReadAsTheirKeysSay) {
  struct Case {
    std::string json;
    float time;
    float expected;
  };
  // Two keys with out-tangent 1 and in-tangent -1 give 0.25 halfway: both values are 0 and each
  // tangent adds an eighth, 0.125 * 1 + -0.125 * -1. Loop takes 1.25 back to 0.25, PingPong
  // mirrors -0.25 to 0.25, and with no mode given time 5 holds the last value, 1.
  const Case cases[] = {
      {"2.5", 10, 2.5f},
      {"[[0, 0], [1, 2]]", 0.25f, 0.5f},
      // Pairs draw straight lines through every key, the middle one included.
      {"[[0, 0], [1, 2], [3, 0]]", 0.5f, 1},
      {"[[0, 0], [1, 2], [3, 0]]", 2, 1},
      // Flat explicit tangents: the smoothstep.
      {"[[0, 0, 0, 0], [1, 1, 0, 0]]", 0.25f, 0.15625f},
      {R"({"keys": [[0, 0], [1, 1]], "postWrapMode": "Loop"})", 1.25f, 0.25f},
      {R"({"keys": [[0, 0], [1, 1]], "preWrapMode": "PingPong"})", -0.25f, 0.25f},
      {R"({"keys": [[0, 0], [1, 1]]})", 5, 1},
      {R"({"keys": [{"time": 0, "value": 0, "outTangent": 1}, {"time": 1, "value": 0, "inTangent": -1}]})", 0.5f, 0.25f},
      // A key's missing tangent is the line to its neighbour.
      {R"({"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 3}]})", 0.5f, 1.5f},
  };
  for (const Case& c : cases) {
    Curved* curved = Load(R"("curve": )" + c.json);
    ASSERT_NE(curved, nullptr) << c.json;
    EXPECT_NEAR(curved->curve.Evaluate(c.time), c.expected, 1e-5f) << c.json << " at " << c.time;
  }
}

TEST_F(CurveCodecsTest, WeightsAndTheirModeReadAsWritten) {
  // The three keys differ in how the mode is settled: the first gives a weight and no mode, the
  // second asks for Both but gives only one weight, the third gives a weight and switches it off.
  Curved* curved = Load(R"("curve": {"keys": [
      {"time": 0, "value": 0, "outWeight": 0.8},
      {"time": 1, "value": 1, "inWeight": 0.1, "inTangent": 0, "weightedMode": "Both"},
      {"time": 2, "value": 1, "outWeight": 0.5, "weightedMode": "None"}]})");
  ASSERT_NE(curved, nullptr);
  const auto& keys = curved->curve.keys();
  // Stops the test on a wrong count, since the lines below index the keys directly.
  ASSERT_EQ(keys.size(), 3u);
  // With no mode written, the weight that is present decides it: outWeight alone gives Out.
  EXPECT_EQ(keys[0].weightedMode, Keyframe::WeightedMode::Out);
  EXPECT_FLOAT_EQ(keys[0].outWeight, 0.8f);
  EXPECT_EQ(keys[1].weightedMode, Keyframe::WeightedMode::Both);
  EXPECT_FLOAT_EQ(keys[1].inWeight, 0.1f);
  // Both was asked for without an outWeight, so that side takes the default.
  EXPECT_FLOAT_EQ(keys[1].outWeight, Keyframe::kDefaultWeight);
  // A written mode wins over the one the weight would imply: outWeight 0.5 alone would have given
  // Out.
  EXPECT_EQ(keys[2].weightedMode, Keyframe::WeightedMode::None);
}

TEST_F(CurveCodecsTest, GradientFormsReadAsTheirKeysSay) {
  // In the short form a colour carries its own alpha. "#FF0000" counts as alpha 1 and the list
  // ends in 0.5, so halfway the blend gives (1 + 0.5) / 2 = 0.75.
  Curved* compact = Load(R"("gradient": [[0, "#FF0000"], [1, [0, 1, 0, 0.5]]])");
  ASSERT_NE(compact, nullptr);
  const Color mid = compact->gradient.Evaluate(0.5f);
  EXPECT_NEAR(mid.r, 0.5f, 1e-5f);
  EXPECT_NEAR(mid.g, 0.5f, 1e-5f);
  EXPECT_NEAR(mid.a, 0.75f, 1e-5f);

  Curved* full = Load(R"("gradient": {"colorKeys": [[0, "red"], {"time": 0.5, "color": "#0000FF"}],
                                     "alphaKeys": [{"time": 0, "alpha": 0.25}], "mode": "Fixed"})");
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(full->gradient.mode, GradientMode::Fixed);
  // Fixed takes the colour of the next key rather than mixing: 0.2 lies between red at 0 and blue
  // at 0.5, so it is blue already, while exactly 0 is still red. The single alpha key holds at
  // both times.
  EXPECT_EQ(full->gradient.Evaluate(0.2f), Color(0, 0, 1, 0.25f));
  EXPECT_EQ(full->gradient.Evaluate(0), Color(1, 0, 0, 0.25f));
}

TEST_F(CurveCodecsTest, BadCurvesAndGradientsAreRefusedNamingTheField) {
  struct Case {
    std::string fields;
    std::string error;  // after "curved: objects[0] > "A" > Curved > "
  };
  // Indexes count from 0, so [1] is the second key, the one that breaks the order. An equal time
  // is refused as well as an earlier one, and 1e39 is refused because it fits a double but not a
  // float.
  const Case cases[] = {
      {R"("curve": "steep")", R"(curve: expected a number, a list of keys or {"keys": [...]}, got "steep")"},
      {R"("curve": [[0, 0], [0, 1]])", "curve: [1]: time 0 is not after the key before it; keys go in increasing time order"},
      {R"("curve": [[1, 0], [0.5, 1]])", "curve: [1]: time 0.5 is not after the key before it; keys go in increasing time order"},
      {R"("curve": [[0, 0, 1]])", "curve: [0]: expected [time, value] or [time, value, inTangent, outTangent], got [0, 0, 1]"},
      {R"("curve": [[0, "a"]])", R"(curve: [0]: expected a number, got "a")"},
      {R"("curve": [[0, 1e39]])", "curve: [0]: number out of range: 1e+39"},
      {R"("curve": [{"time": 0}])", R"(curve: [0]: a key needs a time and a value, got {"time": 0})"},
      {R"("curve": [{"time": 0, "value": 0, "tangent": 1}])",
       R"(curve: [0]: unknown member "tangent" (a key has time, value, inTangent, outTangent, inWeight, outWeight, weightedMode))"},
      {R"("curve": [{"time": 0, "value": 0, "inWeight": 1.5}])", "curve: [0]: inWeight: a weight lies in 0..1, got 1.5"},
      {R"("curve": [{"time": 0, "value": 0, "weightedMode": "Left"}])", R"(curve: [0]: weightedMode: expected None, In, Out or Both, got "Left")"},
      {R"("curve": {"keys": [[0, 0]], "postWrapMode": "Forever"})", R"(curve: postWrapMode: expected Clamp, Loop or PingPong, got "Forever")"},
      {R"("curve": {"keys": [[0, 0]], "wrap": "Loop"})", R"(curve: unknown member "wrap" (a curve has keys, preWrapMode, postWrapMode))"},
      {R"("curve": {"preWrapMode": "Loop"})", R"(curve: a curve needs its "keys", got {"preWrapMode": "Loop"})"},
      {R"("curve": {"keys": 3})", "curve: keys: expected a list of keys, got 3"},
      {R"("gradient": 3)", R"(gradient: expected a list of [time, colour] keys or {"colorKeys", "alphaKeys", "mode"}, got 3)"},
      {R"("gradient": [[1.5, "red"]])", "gradient: [0]: time: a gradient's times lie in 0..1, got 1.5"},
      {R"("gradient": [[0.5, "red"], [0.2, "blue"]])", "gradient: [1]: time comes before the key before it; keys go in time order"},
      {R"("gradient": [[0, "reddish"]])", R"(gradient: [0]: color: not a colour: "reddish")"},
      {R"("gradient": {"alphaKeys": [[0, 2]]})", "gradient: alphaKeys: [0]: alpha: an alpha lies in 0..1, got 2"},
      {R"("gradient": {"colorKeys": [{"time": 0, "colour": "red"}]})",
       R"(gradient: colorKeys: [0]: unknown member "colour" (a gradient key has time, color))"},
      {R"("gradient": {"mode": "Smooth"})", R"(gradient: mode: expected Blend or Fixed, got "Smooth")"},
  };
  for (const Case& c : cases) {
    // Compares the whole text, so a change in the wording or the path fails here too.
    EXPECT_EQ(engine().LoadSceneFromJson(Scene(c.fields), "curved"), R"(curved: objects[0] > "A" > Curved > )" + c.error)
        << c.fields;
  }
}

// A bad text long enough to be cut in the error, with a two-byte character where the cut
// falls: the error still reads, rather than the preview failing on half a character.
TEST_F(CurveCodecsTest, ALongBadTextIsCutBetweenCharacters) {
  // The accented letter takes two bytes in UTF-8, C3 A9, and fills bytes 60 and 61 of the text,
  // counted from 0.
  const std::string text = std::string(60, 'a') + "\u00e9" + std::string(10, 'b');
  const std::string error =
      engine().LoadSceneFromJson(Scene(R"("curve": {"keys": [[0, 0]], "postWrapMode": ")" + text + "\"}"), "curved");
  // Asks for only 50 of the 60 letters, which leaves the exact length of the preview free to
  // change.
  EXPECT_THAT(error, HasSubstr("postWrapMode: expected Clamp, Loop or PingPong, got \"" + std::string(50, 'a')));
  // C3 is the first byte of the accented letter, so its absence shows that neither the whole
  // character nor half of it was kept.
  EXPECT_EQ(error.find("\xC3"), std::string::npos);
}

}  // namespace
}  // namespace cantoss
