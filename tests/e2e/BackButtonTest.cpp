// The phone's back button and the window's close button as the program wires them, in the
// shipped scenes: in a match both ask first; on the start screen back closes the game and
// the close button is not held.
#include <gtest/gtest.h>

#include "app/common/BackButton.h"
#include "match/controller/LeaveMatchPopup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "support/EngineFixture.h"

namespace cantoss::testing {
namespace {

class BackButtonTest : public StoredSettingsTest {
 protected:
  bool Asking() { return LeaveMatchPopup::Instance() != nullptr && LeaveMatchPopup::Instance()->IsAsking(); }
};

TEST_F(BackButtonTest, InAMatchBackAndCloseAskFirstAndASecondCloseLetsTheWindowGo) {
  ASSERT_EQ(engine().LoadSceneNow("match"), "");
  engine().StepFrames(2);

  app::PressBack(engine());
  StepSeconds(0.5f);
  EXPECT_TRUE(Asking());
  app::PressBack(engine());  // again: the question is taken back
  StepSeconds(0.5f);
  EXPECT_FALSE(Asking());
  EXPECT_EQ(engine().activeScene().name(), "match");

  EXPECT_TRUE(app::PressClose(engine())) << "the first press asks and holds the window";
  StepSeconds(0.5f);
  EXPECT_TRUE(Asking());
  EXPECT_FALSE(app::PressClose(engine())) << "a press while it asks closes the game";
}

TEST_F(BackButtonTest, OnTheStartScreenTheCloseButtonIsNotHeld) {
  ASSERT_EQ(engine().LoadSceneNow("start"), "");
  engine().StepFrames(2);
  EXPECT_FALSE(app::PressClose(engine()));
}

}  // namespace
}  // namespace cantoss::testing
