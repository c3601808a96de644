// An animated window with its opening and closing animations authored in the scene: when
// OpenEnded and Closed come, what the window looks like in between, and interruptions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowTestKit.h"
#include "platform/tween/TweenAnimation.h"
#include "support/EngineFixture.h"

namespace cantoss::testing {
namespace {

// The popup's shape: the panel pops from 0.6 and fades in over 0.25 s; it shrinks to 0.8
// and fades out over 0.2 s. `closeFade` false leaves the closing fade out: the window must
// end hidden all the same.
std::string AnimatedWindowScene(bool closeFade = true) {
  // Leaving "@fadeOut" off the list does not remove its object from the scene. With autoPlay
  // false, that tween just stays idle.
  const std::string closeList = closeFade ? R"(["@panelOut", "@fadeOut"])" : R"(["@panelOut"])";
  // The canvas group starts at alpha 0 with both switches off, so the window is hidden until Open.
  // The opening tweens carry their own start values; the closing ones give only an end value.
  // PanelOut drives the same panel as the opening pop, and both fades act on the window's own
  // group.
  return R"({"objects": [{"id": "w", "name": "W", "components": [
      {"type": "CanvasGroup", "alpha": 0, "interactable": false, "blocksRaycasts": false},
      {"type": "JournalAnimatedWindow", "canvasGroup": "@w", "windowPanel": "@panel",
       "openAnimations": ["@panel", "@fadeIn"], "closeAnimations": )" + closeList + R"(}],
    "children": [
      {"id": "panel", "name": "Panel", "components": [{"type": "TweenAnimation", "animationType": "Scale",
        "useStartValue": true, "startValueV3": [0.6, 0.6, 0.6], "endValueV3": [1, 1, 1], "duration": 0.25,
        "easeType": "OutBack", "autoPlay": false}]},
      {"id": "fadeIn", "name": "FadeIn", "components": [{"type": "TweenAnimation", "target": "@w", "animationType": "Fade",
        "useStartValue": true, "startValueFloat": 0, "endValueFloat": 1, "duration": 0.25, "easeType": "Linear", "autoPlay": false}]},
      {"id": "panelOut", "name": "PanelOut", "components": [{"type": "TweenAnimation", "target": "@panel", "animationType": "Scale",
        "endValueV3": [0.8, 0.8, 0.8], "duration": 0.2, "easeType": "InQuad", "autoPlay": false}]},
      {"id": "fadeOut", "name": "FadeOut", "components": [{"type": "TweenAnimation", "target": "@w", "animationType": "Fade",
        "endValueFloat": 0, "duration": 0.2, "easeType": "Linear", "autoPlay": false}]}]}]})";
}

class WindowAnimationTest : public EngineTest {
 protected:
  // Loads the scene afresh and returns its window, initialized, with a callback waiting. A caller
  // that loads twice must use the newly returned reference.
  JournalAnimatedWindow& Load(bool closeFade = true) {
    Journal().clear();
    LoadScene(AnimatedWindowScene(closeFade));
    engine().StepFrames(1);
    auto& window = *engine().Find("W")->GetComponent<JournalAnimatedWindow>();
    window.Initialize();
    // The callback fires once per SetOnComplete, so after one Load only the first completed
    // opening writes "callback".
    window.SetOnComplete([] { Journal().push_back("callback"); });
    return window;
  }
  Vector3 PanelScale() { return engine().Find("Panel")->transform().localScale(); }
};

TEST_F(WindowAnimationTest, OpeningEndsInOpenEndedAndClosingEndsHiddenInClosed) {
  for (bool closeFade : {true, false}) {
    SCOPED_TRACE(closeFade ? "fading out" : "without a closing fade");
    JournalAnimatedWindow& window = Load(closeFade);
    window.Open();
    EXPECT_TRUE(window.IsOpening());
    EXPECT_FALSE(window.IsOpen());
    // No time has been stepped yet: Open itself already puts the panel at its tween's start value.
    EXPECT_NEAR(PanelScale().x, 0.6f, 1e-5f) << "the panel starts small";
    EXPECT_TRUE(Journal().empty()) << "Open leaves the callback to OpenEnded";
    StepSeconds(0.15f);
    // A linear fade of 0.25 s stands near 0.15 / 0.25 = 0.6 here; the wide bounds leave room for
    // frame steps.
    EXPECT_GT(window.canvasGroup->alpha, 0.3f);
    EXPECT_LT(window.canvasGroup->alpha, 1.0f);
    // If this call restarted the animations, they would be only 0.15 s into their 0.25 s at the
    // next check, and OpenEnded would not have come.
    window.Open();  // visible already: nothing
    StepSeconds(0.15f);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"W.OpenEnded", "callback"}));
    EXPECT_TRUE(window.IsOpen());
    EXPECT_NEAR(PanelScale().x, 1.0f, 1e-5f);

    Journal().clear();
    window.Close();
    EXPECT_TRUE(window.IsClosing());
    EXPECT_EQ(StateOf(window), (GroupState{1.0f, false, true})) << "Close only stops input";
    // 0.1 s is half of the 0.2 s closing, so Closed must not have come. The next step brings the
    // total to 0.25 s, past its end.
    StepSeconds(0.1f);
    EXPECT_TRUE(Journal().empty());
    StepSeconds(0.15f);
    EXPECT_EQ(Journal(), std::vector<std::string>{"W.Closed"});
    // In the pass without a closing fade, no animation lowers alpha from 1, so this shows that the
    // window gets hidden without one.
    EXPECT_EQ(StateOf(window), kHidden);
    EXPECT_EQ(PanelScale(), Vector3::one()) << "Closed puts the panel back for the next opening";

    // And again: the second opening starts from the same small panel and fades in again.
    Journal().clear();
    window.Open();
    EXPECT_NEAR(PanelScale().x, 0.6f, 1e-5f);
    StepSeconds(0.3f);
    // No "callback" entry this time: the first opening used it up.
    EXPECT_EQ(Journal(), std::vector<std::string>{"W.OpenEnded"});
  }
}

TEST_F(WindowAnimationTest, ACloseDuringTheOpeningClosesFromWhereItStands) {
  JournalAnimatedWindow& window = Load();
  window.Open();
  // 0.1 s leaves the 0.25 s opening unfinished. The 0.5 s after Close would cover both the rest of
  // the opening and the whole closing, so a late OpenEnded would show in the journal.
  StepSeconds(0.1f);
  window.Close();
  StepSeconds(0.5f);
  EXPECT_EQ(Journal(), std::vector<std::string>{"W.Closed"}) << "no OpenEnded once closing has begun";
  EXPECT_EQ(StateOf(window), kHidden);
}

TEST_F(WindowAnimationTest, CloseImmediateStopsAClosingWithoutClosed) {
  JournalAnimatedWindow& window = Load();
  window.Open();
  StepSeconds(0.3f);
  // Drops the entries of the finished opening, so what follows can only come from the closing.
  Journal().clear();
  window.Close();
  StepSeconds(0.05f);
  window.CloseImmediate();
  // The closing had 0.15 s left when it was cut off; waiting 0.5 s gives a Closed that was still
  // pending time to appear.
  StepSeconds(0.5f);
  EXPECT_EQ(StateOf(window), kHidden);
  EXPECT_EQ(Journal(), std::vector<std::string>{}) << "the callback went with OpenEnded; Closed never comes";
  EXPECT_FALSE(window.IsClosing());
}

TEST_F(WindowAnimationTest, DestroyedAnimationsCountAsDone) {
  JournalAnimatedWindow& window = Load();
  // Only the tween components go; their objects stay, and the window's openAnimations list still
  // names them. The frame stepped afterwards lets the destruction take effect before Open.
  for (const char* name : {"Panel", "FadeIn"}) Destroy(engine().Find(name)->GetComponent<tween::TweenAnimation>());
  engine().StepFrames(1);
  window.Open();
  // No time passes between Open and this check, so with nothing left to wait for the opening ends
  // inside the Open call.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"W.OpenEnded", "callback"}));
  EXPECT_TRUE(window.IsOpen());
}

}  // namespace
}  // namespace cantoss::testing
