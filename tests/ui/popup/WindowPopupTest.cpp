// The popup window in a scene with the UI state machine: what a popup shows, how waiting
// popups take their turn (2 seconds of game time after the one before has finished
// closing), which requests are dropped as duplicates, and the configurations refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/tween/TweenAnimation.h"
#include "support/EngineFixture.h"
#include "ui/popup/WindowPopup.h"
#include "ui/state/UIStateManager.h"
#include "ui/windows/WindowManager.h"

namespace cantoss::testing {
namespace {

// Runs one popup window through showing, closing and waiting in small JSON scenes, and checks what
// it displays and what its queue still holds. Load builds the scene, finds the window and starts
// recording the popups shown, so a test calls it before handing records to Init. A request shows
// at once when the screen is free and is queued otherwise; the tests then step game time, or use
// CloseShowing to jump to the end of a closing. The last part loads scenes with a wrong buttons
// array and looks for the expected error text.
constexpr const char* kShippedScene = R"({"objects": [
  {"name": "UIStateManager", "template": "templates/ui/ui_state_manager.json"},
  {"name": "WindowPopup", "template": "templates/ui/window_popup.json"},
  {"id": "lent", "name": "LentPanel", "components": [{"type": "RectTransform"}]},
  {"name": "Windows", "components": [{"type": "WindowManager"}]}]})";

// The name repeats the title, so the strings recorded by the listener and those read by Showing
// can be compared with the same literals.
PopupData Titled(const std::string& title, int32_t priority = 0) {
  PopupData data(title, "");
  data.priority = priority;
  data.name = title;
  return data;
}

class WindowPopupTest : public EngineTest {
 protected:
  WindowPopup& Load(const std::string& scene = kShippedScene) {
    LoadScene(scene);
    engine().StepFrames(1);
    popup = FindObjectOfType<WindowPopup>();
    EXPECT_NE(popup, nullptr);
    popup->onPopupShown.AddListener([this](std::string name) { shown.push_back(name); });
    return *popup;
  }
  bool PopupStateOpen() { return UIStateManager::Instance()->IsPopupOpen(); }
  std::string Showing() const {
    return popup->currentPopupData() ? *popup->currentPopupData()->titleSettings.text : std::string("(none)");
  }
  // The close button, then the end of the closing animation.
  void CloseShowing() {
    popup->closeButton->Press();
    // Calling Closed directly ends the closing without letting game time pass, so the two-second
    // wait starts here and 2.1 seconds later the next popup is up.
    popup->Closed();
  }
  // Looks at the active flags up the hierarchy, not at opacity: a button still waiting for its
  // delay counts as visible at alpha 0.
  bool Visible(const Ref<ui::Button>& b) const { return b && b->gameObject().activeInHierarchy(); }

  WindowPopup* popup = nullptr;
  std::vector<std::string> shown;
};

TEST_F(WindowPopupTest, DefaultDataShowsOneOkButtonAndTheCloseButtonAndNoTextOrImage) {
  WindowPopup& p = Load();
  p.Init(PopupData::Default(), false);
  EXPECT_TRUE(PopupStateOpen());
  StepSeconds(0.3f);  // the opening animation

  EXPECT_TRUE(p.IsOpen());
  for (const PopupText* text : {&p.titleText, &p.topDescriptionText, &p.middleDescriptionText, &p.bottomDescriptionText}) {
    EXPECT_FALSE(text->text->gameObject().activeSelf()) << text->text->gameObject().name();
  }
  EXPECT_FALSE(p.popupImage.image->transform().parent()->gameObject().activeSelf()) << "no sprite: no image block";
  EXPECT_TRUE(Visible(p.buttons[0].button));
  EXPECT_EQ(p.buttons[0].button->gameObject().GetComponentInChildren<ui::TextLabel>(true)->text, "OK");
  EXPECT_FALSE(Visible(p.buttons[1].button));
  EXPECT_FALSE(Visible(p.buttons[2].button));
  EXPECT_TRUE(Visible(p.closeButton));
}

TEST_F(WindowPopupTest, OpeningThroughTheWindowManagerShowsNothing) {
  Load();
  // Neither call carries a PopupData, and without one the window stays transparent and the state
  // machine stays out of its popup state.
  WindowManager::Open("WindowPopup");
  WindowManager::Open<WindowPopup>();
  EXPECT_EQ(popup->canvasGroup->alpha, 0.0f);
  EXPECT_FALSE(PopupStateOpen());
}

TEST_F(WindowPopupTest, WaitingPopupsShowTwoSecondsAfterTheClosingEndedLowerPriorityFirst) {
  WindowPopup& p = Load();
  p.Init(Titled("first"), false);
  // These three wait while "first" shows. They are asked for out of rank order: 0 goes before 1,
  // and the two at 0 keep their order, giving "sooner", "sooner too", "later".
  p.Init(Titled("later", 1), false);
  p.Init(Titled("sooner", 0), false);
  p.Init(Titled("sooner too", 0), false);
  EXPECT_EQ(p.popupQueue().Count(), 3);
  StepSeconds(0.3f);  // the opening animation

  // The close button stops input; the popup is still on screen until its closing ends.
  for (const Ref<tween::TweenAnimation>& a : p.closeAnimations) {
    // A three-second closing separates the press from the end of the closing widely enough to tell
    // which of them starts the wait.
    a->duration = 3.0f;
    a->DOKill();  // built again, at that length, when the closing plays it
  }
  p.closeButton->Press();
  EXPECT_FALSE(p.canvasGroup->interactable);
  StepSeconds(2.9f);
  EXPECT_EQ(Showing(), "first") << "a queued popup waits for the end of the closing, not for the press";
  EXPECT_GT(p.canvasGroup->alpha, 0.0f);
  StepSeconds(0.2f);
  EXPECT_EQ(p.canvasGroup->alpha, 0.0f) << "the closing ends at opacity 0";
  EXPECT_FALSE(PopupStateOpen());
  EXPECT_EQ(Showing(), "(none)");
  // Counted from the press, the closing ends at 3.0 and the next popup is due at 5.0: at 4.9 there
  // is still nothing, at 5.1 "sooner" shows.
  StepSeconds(1.8f);
  EXPECT_EQ(Showing(), "(none)");
  StepSeconds(0.2f);
  EXPECT_EQ(Showing(), "sooner");

  CloseShowing();
  StepSeconds(2.1f);
  EXPECT_EQ(Showing(), "sooner too") << "equal priorities in the order asked";
  CloseShowing();
  StepSeconds(2.1f);
  EXPECT_EQ(Showing(), "later");
  CloseShowing();
  StepSeconds(2.1f);
  EXPECT_EQ(shown, (std::vector<std::string>{"first", "sooner", "sooner too", "later"}));
  EXPECT_EQ(p.canvasGroup->interactable, false);
}

TEST_F(WindowPopupTest, ARequestWithinTheTwoSecondsShowsAtOnceAndTheQueuedOneWaitsForIt) {
  WindowPopup& p = Load();
  p.Init(Titled("first"), false);
  p.Init(Titled("queued"), false);
  CloseShowing();
  StepSeconds(1.0f);
  // One second into the wait nothing is showing, so Init shows this request ahead of the older
  // queued one, which keeps its place.
  p.Init(Titled("meanwhile"), false);
  EXPECT_EQ(Showing(), "meanwhile") << "nothing holds the screen: the request is not queued";
  // The check set off by the first closing falls due at 2.0 seconds; this step goes past it to
  // 2.5.
  StepSeconds(1.5f);
  EXPECT_EQ(Showing(), "meanwhile") << "the pending check finds a popup showing and leaves the queue";
  CloseShowing();
  // The wait begins anew with this closing at 2.5, so "queued" is due at 4.5: absent at 4.4, shown
  // at 4.6.
  StepSeconds(1.9f);
  EXPECT_EQ(Showing(), "(none)");
  StepSeconds(0.2f);
  EXPECT_EQ(Showing(), "queued");
}

TEST_F(WindowPopupTest, RequestsEqualToOneWaitingOrShowingAreDropped) {
  WindowPopup& p = Load();
  p.Init(Titled("shown"), false);
  p.Init(Titled("shown"), false);
  PopupData waiting = Titled("waiting");
  p.Init(waiting, false);
  waiting.closeButtonAction = [] {};  // not compared: still the same popup
  p.Init(waiting, false);
  // Four requests, one waiting: the second "shown" equals the popup on screen and the second
  // "waiting" equals the one queued.
  EXPECT_EQ(p.popupQueue().Count(), 1);

  // Shown from the queue, it is the current popup like one shown through Init: asking for
  // it again while it shows queues nothing.
  CloseShowing();
  StepSeconds(2.1f);
  ASSERT_EQ(Showing(), "waiting");
  p.Init(Titled("waiting"), false);
  EXPECT_EQ(p.popupQueue().Count(), 0);
  CloseShowing();
  // Four seconds is twice the wait, so a duplicate left in the queue would have been shown and
  // recorded by now.
  StepSeconds(4.0f);
  EXPECT_EQ(shown, (std::vector<std::string>{"shown", "waiting"}));
}

TEST_F(WindowPopupTest, ButtonsRunTheirActionThenThePressFeedbackAndADelayedOneAppearsLater) {
  WindowPopup& p = Load();
  std::vector<std::string> clicks;
  PopupData data = Titled("buttons");
  data.button1Settings.action = [&] { clicks.push_back("ok"); };
  data.button1Settings.soundAction = [&] { clicks.push_back("feedback"); };
  data.button2Settings = PopupButton::Settings::GreyedTexWithDelay();
  data.button2Settings.text = "NO THANKS";
  p.Init(data, false);

  p.buttons[0].button->Press();
  EXPECT_EQ(clicks, (std::vector<std::string>{"ok", "feedback"}));
  ASSERT_TRUE(Visible(p.buttons[1].button));
  EXPECT_EQ(p.buttons[1].canvasGroup->alpha, 0.0f);
  // The delay runs in game time from Init: at 1.9 seconds the button is still transparent, at 2.1
  // it is opaque and takes input.
  StepSeconds(1.9f);
  EXPECT_EQ(p.buttons[1].canvasGroup->alpha, 0.0f);
  StepSeconds(0.2f);
  EXPECT_EQ(p.buttons[1].canvasGroup->alpha, 1.0f);
  EXPECT_TRUE(p.buttons[1].canvasGroup->interactable);
}

TEST_F(WindowPopupTest, APolledButtonFollowsItsCallbackUntilThePopupHasClosed) {
  WindowPopup& p = Load();
  bool available = false;
  PopupData data = Titled("polled");
  data.button1Settings.UpdateInteractable = [&] { return available; };
  p.Init(data, false);
  EXPECT_FALSE(p.buttons[0].button->interactable) << "the first answer at once";
  available = true;
  engine().StepFrames(2);
  EXPECT_TRUE(p.buttons[0].button->interactable);
  CloseShowing();
  // The answer flips only after closing, while the button is still interactable, so a callback
  // still polled would show as false here.
  available = false;
  engine().StepFrames(2);
  EXPECT_TRUE(p.buttons[0].button->interactable) << "no polling once closed";
}

TEST_F(WindowPopupTest, TheLayoutPutsTheButtonsInOrderInTheRowItNamesAndHidesTheOther) {
  WindowPopup& p = Load();
  PopupData data = Titled("column");
  data.buttonsLayout = ButtonsLayout::Vertical;
  p.Init(data, false);
  Transform& column = *p.verticalButtonsPanel;
  ASSERT_EQ(column.childCount(), 3);
  // Comparing transforms shows that the buttons themselves have moved under the column, in array
  // order, though this popup configures none of them.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(column.GetChild(i), &p.buttons[static_cast<size_t>(i)].button->transform());
  EXPECT_TRUE(column.gameObject().activeSelf());
  EXPECT_FALSE(p.horizontalButtonsPanel->gameObject().activeSelf());
}

TEST_F(WindowPopupTest, LentPanelsGoInWhereAskedAndBackToTheirParentWhenThePopupHasClosed) {
  WindowPopup& p = Load();
  auto* lent = ui::RectTransform::Of(*engine().Find("LentPanel"));
  Transform& layout = p.windowVerticalLayoutGroup->transform();
  // Counted before the panel arrives. With 5 blocks at 0 to 4, the panel lands at 4 and the former
  // last block moves to 5.
  const int blocks = layout.childCount();
  const Transform* lastBefore = layout.GetChild(blocks - 1);
  PopupData data = Titled("lent");
  data.additionalContent.emplace({Ref<ui::RectTransform>(lent)});
  data.additionalContentPlacement = AdditionalContentPlacement::Middle;
  p.Init(data, false);

  ASSERT_EQ(lent->transform().parent(), &layout);
  EXPECT_EQ(lent->transform().GetSiblingIndex(), blocks - 1);
  EXPECT_EQ(layout.GetChild(blocks), lastBefore) << "just before the block that was last";
  CloseShowing();
  // LentPanel stood at the root of the scene, so going back to its parent means having none.
  EXPECT_EQ(lent->transform().parent(), nullptr);
  EXPECT_TRUE(p.addedContent.empty());
}

// A popup without the state machine, with a layout group holding nothing of its own.
constexpr const char* kBareScene = R"({"objects": [
  {"name": "Bus", "components": [{"type": "EventManager"}]},
  {"id": "popup", "name": "Popup", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"}, {"type": "VerticalLayoutGroup"},
    {"type": "WindowPopup", "canvasGroup": "@popup", "windowVerticalLayoutGroup": "@popup",
     "buttons": [{"button": "@b1"}, {"button": "@b2"}, {"button": "@b3"}]}],
   "children": [
    {"id": "b1", "name": "B1", "components": [{"type": "RectTransform"}, {"type": "Button"}]},
    {"id": "b2", "name": "B2", "components": [{"type": "RectTransform"}, {"type": "Button"}]},
    {"id": "b3", "name": "B3", "components": [{"type": "RectTransform"}, {"type": "Button"}]}]},
  {"id": "lent", "name": "LentPanel", "components": [{"type": "RectTransform"}]}]})";

TEST_F(WindowPopupTest, WithoutAUiStateMachineARequestIsLoggedAndWaits) {
  WindowPopup& p = Load(kBareScene);
  p.Init(Titled("nobody asks"), false);
  EXPECT_TRUE(log().Contains("the scene has no UIStateManager"));
  EXPECT_EQ(p.popupQueue().Count(), 1);
  EXPECT_FALSE(p.currentPopupData().has_value());
  // The pending check is called by hand; it cannot show the popup either and must leave the
  // request in the queue.
  p.CheckPendingPopups();
  EXPECT_EQ(p.popupQueue().Count(), 1) << "still waiting, never lost";
}

TEST_F(WindowPopupTest, MiddleContentInAnEmptyGroupBecomesItsFirstChild) {
  // Replacing zero characters inserts: the state manager's object goes in just before Bus, so this
  // popup can be shown.
  LoadScene(std::string(kBareScene).replace(std::string(kBareScene).find(R"({"name": "Bus")"), 0,
                                            R"({"name": "UIStateManager", "template": "templates/ui/ui_state_manager.json"},)"));
  popup = FindObjectOfType<WindowPopup>();
  Transform& group = popup->windowVerticalLayoutGroup->transform();
  // The buttons move to their row only when there is one; the group holds them: take them
  // out so that the lent panel arrives alone.
  for (const PopupButton& b : popup->buttons) b.button->transform().SetParent(nullptr, false);
  ASSERT_EQ(group.childCount(), 0);
  auto* lent = ui::RectTransform::Of(*engine().Find("LentPanel"));
  PopupData data = Titled("alone");
  data.additionalContent.emplace({Ref<ui::RectTransform>(lent)});
  data.additionalContentPlacement = AdditionalContentPlacement::Middle;
  popup->Init(data, false);
  ASSERT_EQ(lent->transform().parent(), &group);
  // The place before the last block would be index -1 in an empty group (0 - 1), so the panel has
  // to go in at 0.
  EXPECT_EQ(lent->transform().GetSiblingIndex(), 0);
}

struct BadButtons {
  const char* what;
  const char* buttons;
  const char* error;
};

// EngineTest is already a GoogleTest fixture, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class WindowPopupRefusedTest : public EngineTest, public ::testing::WithParamInterface<BadButtons> {};

TEST_P(WindowPopupRefusedTest, RefusesAtLoadAButtonsArrayThatIsNotThreeDistinctButtons) {
  const std::string scene = std::string(R"({"objects": [
    {"id": "popup", "name": "Popup", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"},
      {"type": "WindowPopup", "canvasGroup": "@popup", "buttons": )") + GetParam().buttons + R"(}],
     "children": [
      {"id": "b1", "name": "B1", "components": [{"type": "RectTransform"}, {"type": "Button"}]},
      {"id": "b2", "name": "B2", "components": [{"type": "RectTransform"}, {"type": "Button"}]},
      {"id": "b2again", "name": "B2", "components": [{"type": "RectTransform"}, {"type": "Button"}]},
      {"id": "b3", "name": "B3", "components": [{"type": "RectTransform"}, {"type": "Button"}]}]}]})";
  // A refused scene is reported through the returned string; the test searches it for a fragment,
  // so text around the fragment may vary.
  const std::string error = engine().LoadSceneFromJson(scene, "popup_test");
  EXPECT_NE(error.find(GetParam().error), std::string::npos) << GetParam().what << ": " << error;
}

// Indices in the messages count from 0. The case of four repeats b3 yet expects the count message,
// and b2again has its own id but shares the name B2, which is what the last case trips over.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowPopupRefusedTest,
    ::testing::Values(
        BadButtons{"two", R"([{"button": "@b1"}, {"button": "@b2"}])",
                   "WindowPopup must have 3 buttons assigned to buttons array! (it has 2)"},
        BadButtons{"four", R"([{"button": "@b1"}, {"button": "@b2"}, {"button": "@b3"}, {"button": "@b3"}])",
                   "WindowPopup must have 3 buttons assigned to buttons array! (it has 4)"},
        BadButtons{"one unassigned", R"([{"button": "@b1"}, {}, {"button": "@b3"}])",
                   "buttons: [1]: button: WindowPopup must have 3 buttons assigned to buttons array!"},
        BadButtons{"two of one name", R"([{"button": "@b1"}, {"button": "@b2"}, {"button": "@b2again"}])",
                   "buttons: [2]: button: its object is named 'B2' like button [1]'s"}));

}  // namespace
}  // namespace cantoss::testing
