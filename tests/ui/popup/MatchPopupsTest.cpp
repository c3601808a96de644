// The two popups a player meets in the shipped match: the question before leaving it, and
// the prize a win unlocks; and the two arriving together.
#include <gtest/gtest.h>

#include <string>

#include "match/controller/CanThrowGameManager.h"
#include "match/controller/LeaveMatchPopup.h"
#include "match/controller/UnlockPrizePopup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/script/VariablesManager.h"
#include "platform/ui/Sprite.h"
#include "ui/popup/UIAtlasController.h"
#include "support/EngineFixture.h"
#include "ui/popup/WindowPopup.h"

namespace cantoss::testing {
namespace {

using script::VariablesManager::GetGlobal;
using script::VariablesManager::SetGlobal;

// Plays the match scene with its real popup window: a test loads a level, asks to leave or fires
// the win event, steps time and reads what the window shows. LoadMatch has to come first, since it
// fills the two pointers the tests work through. The leave question and the prize share one window
// and its queue, so a question asked while the prize shows has to wait its turn.
class MatchPopupsTest : public StoredSettingsTest {
 protected:
  // Level 2 of the shipped table unlocks the teddy bear.
  void LoadMatch(int level) {
    // Both globals hold the level before the scene loads, so its objects find it there when they
    // start.
    SetGlobal("level", static_cast<float>(level));
    SetGlobal("CurrentLevel", static_cast<float>(level));
    ASSERT_EQ(engine().LoadSceneNow("match"), "");
    engine().StepFrames(2);
    popup = FindObjectOfType<WindowPopup>();
    ASSERT_NE(popup, nullptr);
    leave = LeaveMatchPopup::Instance();
    ASSERT_NE(leave, nullptr);
  }
  // Searches for the window on every call instead of using the stored pointer, so a scene without
  // a window gives "(none)".
  std::string Showing() const {
    const WindowPopup* p = FindObjectOfType<WindowPopup>();
    return p != nullptr && p->currentPopupData() ? p->currentPopupData()->name : std::string("(none)");
  }
  bool UnlockFlag() { return GetGlobal("UnlockPopupShowing").AsBool(); }
  std::string Scene() { return engine().activeScene().name(); }

  WindowPopup* popup = nullptr;
  LeaveMatchPopup* leave = nullptr;
};

TEST_F(MatchPopupsTest, BackAsksAgainTakesItBackAndTheAnswersStayOrLeave) {
  LoadMatch(0);
  EXPECT_EQ(leave->PressBack(), LeaveMatchPopup::Answer::Asked);
  StepSeconds(0.5f);
  ASSERT_EQ(Showing(), "popup.leaveMatch");
  EXPECT_TRUE(popup->IsOpen());
  EXPECT_EQ(leave->PressBack(), LeaveMatchPopup::Answer::Dismissed);
  StepSeconds(0.5f);
  EXPECT_EQ(Showing(), "(none)");
  EXPECT_EQ(Scene(), "match");

  leave->Ask();
  StepSeconds(0.5f);
  popup->buttons[0].button->Press();  // stay
  StepSeconds(0.5f);
  EXPECT_EQ(Showing(), "(none)");
  EXPECT_EQ(Scene(), "match");

  leave->Ask();
  StepSeconds(0.5f);
  popup->buttons[1].button->Press();  // leave
  // After leaving, only the engine's scene name is read, because popup and leave were found in the
  // match scene.
  engine().StepFrames(2);
  EXPECT_EQ(Scene(), "start");
}

TEST_F(MatchPopupsTest, AWinThatUnlocksShowsThePrizeAndTheNextMatchWaitsForTheAnswer) {
  LoadMatch(2);
  CanThrowGameManager* game = CanThrowGameManager::Instance();
  ASSERT_TRUE(game->hasUnlockAvailable());
  // Turns false once the match object is gone, which is how the end of the test sees that the next
  // match has loaded.
  const Ref<CanThrowGameManager> match(game);
  game->onGameCompleteWon.Invoke();
  EXPECT_TRUE(UnlockFlag()) << "from the win on";
  StepSeconds(0.9f);
  EXPECT_EQ(Showing(), "(none)") << "a moment after the result";
  // The prize arrives between 0.9 and 1.2 seconds after the win.
  StepSeconds(0.3f);
  ASSERT_EQ(Showing(), "unlock.title");
  ASSERT_NE(popup->popupImage.image->sprite.value().get(), nullptr);
  EXPECT_EQ(popup->popupImage.image->sprite.value().get(), UIAtlasController::Instance()->GetSprite("prize_teddy"));
  EXPECT_TRUE(popup->popupImage.image->transform().parent()->gameObject().activeSelf());
  EXPECT_FALSE(popup->popupImage.text.text->text.value().empty()) << "the prize's name";

  StepSeconds(6.0f);
  EXPECT_TRUE(match) << "the next match waits while the popup shows";
  popup->buttons[0].button->Press();
  StepSeconds(0.4f);
  EXPECT_FALSE(UnlockFlag());
  StepSeconds(1.0f);
  EXPECT_FALSE(match) << "then it loads";
}

TEST_F(MatchPopupsTest, BackDuringTheUnlockPopupWaitsUntilTwoSecondsAfterItClosed) {
  LoadMatch(2);
  CanThrowGameManager::Instance()->onGameCompleteWon.Invoke();
  StepSeconds(1.3f);
  ASSERT_EQ(Showing(), "unlock.title");
  EXPECT_EQ(leave->PressBack(), LeaveMatchPopup::Answer::Asked);
  EXPECT_EQ(Showing(), "unlock.title");
  // The question is queued behind the prize, although PressBack already answered Asked.
  EXPECT_EQ(popup->popupQueue().Count(), 1);

  popup->buttons[0].button->Press();
  StepSeconds(0.25f);  // the closing animation
  EXPECT_EQ(Showing(), "(none)");
  // 2.15 seconds after the press the question still waits; at 2.35 it shows, two seconds after the
  // closing ended.
  StepSeconds(1.9f);
  EXPECT_EQ(Showing(), "(none)");
  StepSeconds(0.2f);
  EXPECT_EQ(Showing(), "popup.leaveMatch");
}

}  // namespace
}  // namespace cantoss::testing
