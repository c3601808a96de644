// A selector with a drag threshold: what a finger goes down on is selected only once the
// finger has moved that far, so a tap selects nothing.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/camera/CameraRig.h"
#include "platform/physics3d/BoxCollider.h"
#include "platform/touch/FingerSelector.h"
#include "platform/touch/SyntheticFinger.h"
#include "support/EngineFixture.h"

namespace cantoss::touch {
namespace {

// The camera 10 m above the origin looking straight down on a unit box, on a screen 1000
// pixels tall; the threshold is 3 % of it, 30 pixels.
class SelectionDragThresholdTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    camera::CameraRig::Main().SetPose({0, 10, 0}, Quaternion::Euler(90, 0, 0));
    camera::CameraRig::Main().SetScreenSize(600, 1000);
    selector = &GameObject::Create("Selector").AddComponent<FingerSelector>();
    selector->selectionDragThreshold = 0.03f;
    selector->onNothing.AddListener([this](Finger*) { journal.push_back("nothing"); });
    GameObject& go = GameObject::Create("Box");
    go.AddComponent<physics3d::BoxCollider>();
    box = &go.AddComponent<FingerSelectable>();
    box->onSelected.AddListener([this](Finger* f) {
      journal.push_back("selected");
      startOfSelectingFinger = f->startScreenPosition();
    });
    box->onSelectedFingerUp.AddListener([this](Finger*) { journal.push_back("finger up"); });
    box->onDeselected.AddListener([this] { journal.push_back("deselected"); });
  }
  void Play(SyntheticFinger& f) { ASSERT_TRUE(engine().StepUntil([&] { return f.done(); }, 200)); }
  std::vector<std::string> Take() { return std::exchange(journal, {}); }

  const Vector2 onBox{300, 500};
  FingerSelector* selector = nullptr;
  FingerSelectable* box = nullptr;
  Vector2 startOfSelectingFinger;
  std::vector<std::string> journal;
};

TEST_F(SelectionDragThresholdTest, ATapOrAShortWiggleSelectsNothing) {
  struct Case {
    const char* what;
    Vector2 moveTo;
  };
  const Case cases[] = {
      {"a tap", onBox},
      {"a wiggle inside the threshold", onBox + Vector2(0, -29)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SyntheticFinger finger;
    finger.Press(onBox).MoveTo(c.moveTo, 3).Hold(2).Release();
    Play(finger);
    engine().Step();
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(box->isSelected());
  }
}

TEST_F(SelectionDragThresholdTest, ADragPastTheThresholdSelectsWhatTheFingerWentDownOn) {
  SyntheticFinger finger;
  // Off the box by the time the threshold is passed: what counts is where it went down.
  finger.Press(onBox).MoveTo(onBox + Vector2(0, -29), 1);
  Play(finger);
  EXPECT_FALSE(box->isSelected());
  finger.MoveTo(onBox + Vector2(0, -200), 1);
  Play(finger);
  EXPECT_EQ(Take(), (std::vector<std::string>{"selected"}));
  EXPECT_EQ(startOfSelectingFinger, onBox) << "the finger still starts where it went down";
  finger.Release();
  Play(finger);
  EXPECT_EQ(Take(), (std::vector<std::string>{"finger up", "deselected"}));
}

TEST_F(SelectionDragThresholdTest, NothingUnderTheFingerIsReportedAtOnceAndADisabledSelectorForgets) {
  SyntheticFinger finger;
  finger.Press({50, 50});
  Play(finger);
  EXPECT_EQ(Take(), (std::vector<std::string>{"nothing"}));
  finger.Release();
  Play(finger);

  finger.Press(onBox).MoveTo(onBox + Vector2(0, -10), 1);
  Play(finger);
  selector->SetEnabled(false);
  selector->SetEnabled(true);
  finger.MoveTo(onBox + Vector2(0, -200), 2).Release();
  Play(finger);
  EXPECT_TRUE(Take().empty()) << "the drag began before the selector was switched on again";
}

TEST_F(SelectionDragThresholdTest, WithoutAThresholdTheFingerSelectsAsItGoesDown) {
  selector->selectionDragThreshold = 0.0f;
  SyntheticFinger finger;
  finger.Press(onBox);
  Play(finger);
  EXPECT_EQ(Take(), (std::vector<std::string>{"selected"}));
  finger.Release();
  Play(finger);
}

}  // namespace
}  // namespace cantoss::touch
