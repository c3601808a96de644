// The aiming arrow as a player sees it: its shaft and head follow the length that the power
// gives the arrow's body, and an empty arrow shows nothing.
#include <gtest/gtest.h>

#include "match/launcher/ArrowWorldPanel.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace cantoss::testing {
namespace {

// Laid out as the match scene lays it: flat on the table, scaled as a world-space canvas
// (a canvas unit is a centimetre), the body's base 9 units ahead of the pivot.
constexpr const char* kArrowScene = R"({"objects": [
  {"id": "arrow", "name": "Arrow", "rotation": [90, 0, 0], "scale": [0.01, 0.01, 0.01], "components": [
    {"type": "ArrowWorldPanel", "ArrowDirectionTransform": "@pivot", "pullArrowTransform": "@body",
     "shaftTransform": "@shaft", "headTransform": "@head"}],
   "children": [{"id": "pivot", "name": "Pivot", "children": [
     {"id": "body", "name": "Body",
      "components": [{"type": "RectTransform", "pivot": [0.5, 0], "anchoredPosition": [0, 9], "sizeDelta": [20, 0]}],
      "children": [
        {"id": "shaft", "name": "Shaft", "scale": [5, 1, 1], "components": [{"type": "MeshFilter", "mesh": "Cube"}]},
        {"id": "head", "name": "Head", "rotation": [0, 0, 45], "scale": [14, 14, 1],
         "components": [{"type": "MeshFilter", "mesh": "Cube"}]}]}]}]}]})";

class ArrowWorldPanelTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    LoadScene(kArrowScene);
    engine().Step();
    arrow = engine().FindObjectOfType<ArrowWorldPanel>();
    ASSERT_NE(arrow, nullptr);
    shaft = arrow->shaftTransform.get();
    head = arrow->headTransform.get();
    ASSERT_TRUE(shaft && head);
  }
  bool Shown() const { return shaft->gameObject().activeSelf() && head->gameObject().activeSelf(); }

  ArrowWorldPanel* arrow = nullptr;
  Transform* shaft = nullptr;
  Transform* head = nullptr;
};

TEST_F(ArrowWorldPanelTest, TheDrawnArrowGrowsWithThePowerAndAnEmptyOneShowsNothing) {
  EXPECT_FALSE(shaft->gameObject().activeSelf()) << "the scene's empty body shows nothing";
  EXPECT_FALSE(head->gameObject().activeSelf());

  struct Case {
    float power;
  };
  float lastTip = 0;
  for (const Case c : {Case{0.1f}, Case{0.5f}, Case{1.0f}}) {
    SCOPED_TRACE(c.power);
    arrow->ChangePullArrowRectY(c.power);
    const float length = arrow->maxDistance * c.power;
    ASSERT_TRUE(Shown());
    EXPECT_FLOAT_EQ(arrow->DrawnLength(), length);
    EXPECT_FLOAT_EQ(shaft->localScale().y, length) << "the shaft spans the body";
    EXPECT_FLOAT_EQ(shaft->localPosition().y, length / 2);
    EXPECT_FLOAT_EQ(shaft->localScale().x, 5.0f) << "its width is the scene's";
    EXPECT_FLOAT_EQ(head->localPosition().y, length) << "the head at the tip";
    // In the world: down the table (+z) from the body's base, a centimetre per canvas unit.
    const Vector3 tip = head->position();
    EXPECT_NEAR(tip.z, 0.01f * (9.0f + length), 1e-4f) << tip;
    EXPECT_NEAR(tip.y, 0.0f, 1e-4f) << "flat on the table";
    EXPECT_GT(tip.z, lastTip);
    lastTip = tip.z;
  }
  arrow->ChangePullArrowRectY(0.0f);
  EXPECT_FALSE(shaft->gameObject().activeSelf()) << "drawn empty, the arrow is gone";
  EXPECT_FALSE(head->gameObject().activeSelf());
  EXPECT_EQ(arrow->DrawnLength(), 0.0f);
}

TEST_F(ArrowWorldPanelTest, TheBodyKeepsItsWidthAndThePowerIsSetApart) {
  arrow->OverrideRatioValue(0.4f);
  arrow->ChangePullArrowRectY(0.25f);
  EXPECT_FLOAT_EQ(arrow->pullArrowTransform->sizeDelta().x, 20.0f);
  EXPECT_FLOAT_EQ(arrow->pullArrowTransform->sizeDelta().y, arrow->maxDistance * 0.25f);
  EXPECT_FLOAT_EQ(arrow->UnitInterval(), 0.4f) << "drawing changes no power";
}

}  // namespace
}  // namespace cantoss::testing
