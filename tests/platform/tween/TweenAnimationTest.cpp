// Tween animations authored in scene data: playing on their own, waiting to be asked,
// restarting from their beginning, fades through a colour target, and the errors of an
// animation whose target cannot take it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Registration.h"
#include "platform/tween/ColorTarget.h"
#include "platform/tween/TweenAnimation.h"
#include "support/EngineFixture.h"

namespace cantoss::tween {

// Counts the wiring calls it receives.
class AnimationRecorder : public Component {
 public:
  int completions = 0;
  void Note() { ++completions; }
};

CANTOSS_TYPE(AnimationRecorder) {
  t.Base<Component>();
  t.Method("Note", &AnimationRecorder::Note);
}

// A component with a colour, as UI images and renderers have.
class Glow : public Component, public ColorTarget {
 public:
  Color color = Color::white();
  Color GetTweenColor() const override { return color; }
  void SetTweenColor(const Color& c) override { color = c; }
};

CANTOSS_TYPE(Glow) { t.Base<Component>(); }

namespace {

class TweenAnimationTest : public testing::EngineTest {
 protected:
  TweenAnimation& AnimationOf(const char* name) {
    GameObject* go = engine().Find(name);
    EXPECT_NE(go, nullptr);
    return *go->GetComponent<TweenAnimation>();
  }
};

TEST_F(TweenAnimationTest, AutoPlayingAnimationRunsFromSceneDataAndReportsCompletion) {
  LoadScene(R"({"objects": [
    {"id": "rec", "name": "Recorder", "components": [{"type": "AnimationRecorder"}]},
    {"name": "Prize", "position": [0, 1, 0], "components": [{"type": "TweenAnimation",
      "animationType": "LocalMove", "endValueV3": [0, 3, 0], "duration": 0.5, "easeType": "Linear",
      "loops": 2, "loopType": "Yoyo", "onComplete": [{"target": {"ref": "rec", "component": "AnimationRecorder"}, "method": "Note"}]}]}
  ]})");
  Transform& prize = engine().Find("Prize")->transform();
  auto* recorder = engine().Find("Recorder")->GetComponent<AnimationRecorder>();
  engine().StepFrames(16);  // built at Start in frame 1, a quarter of a second of play since
  EXPECT_NEAR(prize.localPosition().y, 2.0f, 1e-3f);
  engine().StepFrames(30);
  EXPECT_NEAR(prize.localPosition().y, 2.0f, 1e-3f);  // on its way back
  EXPECT_EQ(recorder->completions, 0);
  engine().StepFrames(15);
  EXPECT_EQ(prize.localPosition().y, 1.0f);
  EXPECT_EQ(recorder->completions, 1);
  // Kept alive: it can be replayed.
  EXPECT_TRUE(AnimationOf("Prize").tween().IsComplete());
}

TEST_F(TweenAnimationTest, AnimationWaitsForRestartAndReplaysFromItsBeginning) {
  LoadScene(R"({"objects": [
    {"name": "Prize", "scale": [1, 1, 1], "components": [{"type": "TweenAnimation",
      "animationType": "Scale", "endValueV3": [2, 2, 2], "duration": 0.5, "delay": 0.25,
      "easeType": "InCubic", "autoPlay": false}]}
  ]})");
  TweenAnimation& anim = AnimationOf("Prize");
  Transform& prize = anim.transform();
  engine().StepFrames(60);
  EXPECT_EQ(prize.localScale(), Vector3::one());
  EXPECT_TRUE(anim.tween().IsActive());
  EXPECT_FALSE(anim.tween().IsPlaying());

  anim.DORestart();
  engine().StepFrames(15 + 15);  // the delay, then half the play: InCubic gives 1/8
  EXPECT_NEAR(prize.localScale().x, 1.125f, 1e-3f);
  anim.DORestart();  // from the beginning: the same start, the delay again
  EXPECT_EQ(prize.localScale(), Vector3::one());
  engine().StepFrames(45);
  EXPECT_EQ(prize.localScale(), Vector3(2, 2, 2));
  // Finished and replayed; a killed one is built again.
  anim.DORestart();
  EXPECT_EQ(prize.localScale(), Vector3::one());
  anim.DOKill();
  EXPECT_FALSE(anim.tween().IsActive());
  anim.DORestart();
  engine().StepFrames(45);
  EXPECT_EQ(prize.localScale(), Vector3(2, 2, 2));
}

TEST_F(TweenAnimationTest, FieldsChangedBeforeBuildingShapeTheTween) {
  // The designer actions that set a delay, end value or duration, then build and play.
  LoadScene(R"({"objects": [
    {"name": "Lamp", "components": [{"type": "Glow"}, {"type": "TweenAnimation",
      "animationType": "Fade", "endValueFloat": 0, "duration": 1, "easeType": "Linear",
      "autoGenerate": false}]}
  ]})");
  engine().StepFrames(5);
  TweenAnimation& anim = AnimationOf("Lamp");
  Glow& glow = *anim.gameObject().GetComponent<Glow>();
  EXPECT_FALSE(anim.tween().IsActive());
  anim.duration = 0.5f;
  anim.endValueFloat = 0.25f;
  EXPECT_TRUE(anim.CreateTween());
  EXPECT_TRUE(anim.CreateTween());  // it has one now: nothing changes
  anim.DOPlay();
  engine().StepFrames(30);
  EXPECT_EQ(glow.color, Color(1, 1, 1, 0.25f));
}

TEST_F(TweenAnimationTest, AFadeWithoutAColourTargetIsReportedAndBuildsNothing) {
  LoadScene(R"({"objects": [
    {"name": "Plain", "components": [{"type": "TweenAnimation", "animationType": "Color",
      "endValueColor": [1, 0, 0, 1]}]}
  ]})");
  engine().Step();
  EXPECT_TRUE(log().Contains("TweenAnimation on 'Plain': 'Plain' has no component that takes a colour"));
  TweenAnimation& anim = AnimationOf("Plain");
  EXPECT_FALSE(anim.tween().IsActive());
  anim.DORestart();
  EXPECT_FALSE(anim.tween().IsActive());
}

TEST_F(TweenAnimationTest, DestroyingTheAnimationKillsItsTween) {
  LoadScene(R"({"objects": [
    {"name": "Box", "components": [{"type": "TweenAnimation", "animationType": "Move",
      "endValueV3": [5, 0, 0], "duration": 1}]}
  ]})");
  engine().StepFrames(10);
  TweenAnimation& anim = AnimationOf("Box");
  Transform& box = anim.transform();
  EXPECT_EQ(ActiveCount(), 1);
  Destroy(&anim);
  engine().Step();
  EXPECT_EQ(ActiveCount(), 0);
  const float x = box.position().x;
  engine().StepFrames(30);
  EXPECT_EQ(box.position().x, x);
}

}  // namespace
}  // namespace cantoss::tween
