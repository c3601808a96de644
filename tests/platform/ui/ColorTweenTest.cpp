// UI graphics and canvas groups as the targets of colour and fade tweens, from code and
// from tween animations in scene data.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/tween/ColorTarget.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace cantoss::testing {
namespace {

class ColorTweenTest : public UiTest {};

// A window-like panel: a group and an image on one object, a text below it.
constexpr const char* kPanel = R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
  "children": [{"id": "panel", "name": "Panel", "components": [
    {"type": "RectTransform", "sizeDelta": [400, 200]},
    {"type": "Image", "color": [1, 0, 0, 1]},
    {"type": "CanvasGroup"},
    {"type": "TweenAnimation", "animationType": "Fade", "endValueFloat": 0, "duration": 0.5, "easeType": "Linear",
     "colorTarget": "@panel/CanvasGroup", "autoPlay": false}],
   "children": [{"id": "label", "name": "Label", "components": [
     {"type": "RectTransform"}, {"type": "TextLabel", "text": "hi", "color": [1, 1, 1, 1]},
     {"type": "TweenAnimation", "animationType": "Color", "endValueColor": [0, 0, 1, 0.5], "duration": 1,
      "easeCurve": [[0, 0], [0.5, 1], [1, 1]]}]}]}]}]})";

TEST_F(ColorTweenTest, AnimationsInSceneDataDriveTheComponentTheyName) {
  // The fade has autoPlay false, so nothing moves on the panel until DORestart below. The label's
  // animation sets no autoPlay and gets no call here, so it is expected to start by itself once
  // the scene runs.
  LoadScene(kPanel);
  GameObject* panel = engine().Find("Panel");
  GameObject* label = engine().Find("Label");
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(label, nullptr);
  auto* group = panel->GetComponent<ui::CanvasGroup>();
  auto* image = panel->GetComponent<ui::Image>();
  auto* text = label->GetComponent<ui::TextLabel>();

  // One step of 0.6 s settles both animations: the fade is past its 0.5 s duration, and the text
  // is at 0.6 of its 1 s, on the flat part of the curve between the keys at 0.5 and 1. Its colour
  // must therefore already equal the end value with 0.4 s still to run.
  panel->GetComponent<tween::TweenAnimation>()->DORestart();
  // The text's curve reaches its end at half its duration and stays there; the fade ends.
  StepSeconds(0.6f);
  EXPECT_NEAR(group->alpha, 0.0f, 1e-3f);
  EXPECT_EQ(image->color, Color(1, 0, 0, 1)) << "the group was named: the image beside it stays";
  EXPECT_NEAR(text->color.b, 1.0f, 1e-3f);
  EXPECT_NEAR(text->color.r, 0.0f, 1e-3f);
  EXPECT_NEAR(text->color.a, 0.5f, 1e-3f);
}

TEST_F(ColorTweenTest, CodeTweensReachGraphicsAndGroups) {
  ui::Canvas& canvas = MakeCanvas();
  auto& image = MakeUi<ui::Image>(canvas.transform(), "Image");
  image.color = Color(1, 1, 1, 1);
  auto& group = image.gameObject().AddComponent<ui::CanvasGroup>();
  auto& text = MakeUi<ui::TextLabel>(canvas.transform(), "Text");
  text.color = Color(0, 0, 0, 1);

  // The cast passes the image as a ColorTarget, while the text and the group below are passed
  // under their own types, so the test covers several ways into the tween functions.
  tween::FadeTo(static_cast<tween::ColorTarget&>(image), 0.25f, 0.5f).SetEase(tween::Ease::Linear);
  tween::ColorTo(text, Color(1, 0.5f, 0, 0), 0.5f).SetEase(tween::Ease::Linear);
  tween::FadeTo(group, 0.0f, 0.5f).SetEase(tween::Ease::Linear);
  StepSeconds(0.25f);
  // Halfway through a linear fade from 1 to 0.25 the alpha is 1 - 0.75 * 0.5 = 0.625. The fade
  // moves 1.5 per second, so the tolerance of 0.02 allows about 0.013 s of timing difference.
  EXPECT_NEAR(image.color.a, 0.625f, 0.02f);
  EXPECT_EQ(image.color.r, 1.0f) << "a fade leaves the colour alone";
  // The total is now 0.55 s, past the 0.5 s duration, so the targets must hold the end values
  // themselves; the text and the group are compared exactly.
  StepSeconds(0.3f);
  EXPECT_NEAR(image.color.a, 0.25f, 1e-4f);
  EXPECT_EQ(text.color, Color(1, 0.5f, 0, 0));
  EXPECT_EQ(group.alpha, 0.0f);

  // A tween of a destroyed graphic stops without touching it.
  tween::Tween late = tween::ColorTo(text, Color::white(), 1);
  // The tween still has its whole second to run and its handle outlives the text. If it is
  // inactive after 0.1 s, that comes from the loss of its target and not from reaching its end.
  Destroy(&text.gameObject());
  StepSeconds(0.1f);
  EXPECT_FALSE(late.IsActive());
}

TEST_F(ColorTweenTest, AColorTargetThatTakesNoColourIsRefusedWithALog) {
  LoadScene(R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "RectTransform"},
    {"type": "TweenAnimation", "animationType": "Fade", "colorTarget": "@a/RectTransform"}]}]})");
  // The reference points to a component that does exist on the object, so the refusal rests on the
  // kind of component. The object still loads; only its tween stays inactive and the reason goes
  // to the log.
  engine().StepFrames(2);
  EXPECT_FALSE(engine().Find("A")->GetComponent<tween::TweenAnimation>()->tween().IsActive());
  EXPECT_TRUE(log().Contains("its colorTarget is gone or is not a component that takes a colour"));
}

}  // namespace
}  // namespace cantoss::testing
