// A window's own life cycle, without a manager: what Open, Close and CloseImmediate do to
// the canvas group, when the pending OnComplete fires, and the animated variant's halves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowTestKit.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"
#include "ui/windows/WindowMainGameplay.h"

namespace cantoss::testing {
namespace {

class WindowBaseTest : public EngineTest {
 protected:
  // The journal is shared by the tests, so entries left by an earlier one must go before this one
  // starts.
  void SetUp() override {
    EngineTest::SetUp();
    Journal().clear();
  }
  // A hidden window of type T on its own object.
  template <class T>
  T& MakeWindow(const std::string& name) {
    // The object's name becomes the prefix of the journal entries, as in "W.Open".
    GameObject& go = GameObject::Create(name);
    T& window = go.AddComponent<T>();
    window.canvasGroup = &go.AddComponent<ui::CanvasGroup>();
    // The group must be assigned before this call, which sets it to hidden. On a JournalWindow the
    // call also writes an entry, so the journal is cleared only afterwards.
    window.CloseImmediate();
    Journal().clear();
    return window;
  }
  // A completion callback that notes itself and whether the window was open by then.
  static std::function<void()> NoteCallback(WindowBase& window) {
    // IsOpen is read when the callback runs, not when it is set, so the entry tells whether the
    // state had already changed by then.
    return [w = Ref<WindowBase>(&window)] { Journal().push_back(w->IsOpen() ? "callback(open)" : "callback(hidden)"); };
  }
};

TEST_F(WindowBaseTest, EachOperationFiresThePendingCallbackOnce) {
  struct Case {
    const char* operation;
    void (WindowBase::*call)();
    std::vector<std::string> journal;
  };
  // In each row the callback comes last, after the operation's own entries and with the new state
  // in place.
  const Case cases[] = {
      {"Open", &WindowBase::Open, {"W.Open", "callback(open)"}},
      {"Close", &WindowBase::Close, {"W.Close", "W.Closed", "callback(hidden)"}},
      {"CloseImmediate", &WindowBase::CloseImmediate, {"W.CloseImmediate", "callback(hidden)"}},
  };
  for (const Case& c : cases) {
    JournalWindow& window = MakeWindow<JournalWindow>("W");
    window.SetOnComplete(NoteCallback(window));
    (window.*c.call)();
    EXPECT_EQ(Journal(), c.journal) << c.operation;
    Journal().clear();
    (window.*c.call)();
    // The same operation runs again with no callback pending. It still writes its own entries, so
    // exactly one is missing: Close goes from three entries to two.
    EXPECT_EQ(Journal().size(), c.journal.size() - 1) << c.operation << ": the callback fired again";
    // The flush completes the destruction before the next case makes another window named "W". The
    // reference is not used after this.
    Destroy(&window.gameObject());
    engine().FlushDestroys();
  }
}

TEST_F(WindowBaseTest, CallbackSetOnAHiddenWindowFiresOnOpenNotOnTheNextClose) {
  JournalWindow& window = MakeWindow<JournalWindow>("W");
  window.SetOnComplete([] { Journal().push_back("first"); });
  window.SetOnComplete(NoteCallback(window));  // replaces the first
  window.Open();
  EXPECT_EQ(StateOf(window), kShown);
  window.Close();
  EXPECT_EQ(StateOf(window), kHidden);
  // "first" is missing because the second SetOnComplete replaced it, and nothing follows
  // "W.Closed" because Open had already used the callback up.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"W.Open", "callback(open)", "W.Close", "W.Closed"}));
}

TEST_F(WindowBaseTest, CallbackThatReopensItsWindowStillFiresOnce) {
  JournalWindow& window = MakeWindow<JournalWindow>("W");
  int fired = 0;
  // The callback must be taken out of the window before it is run. Were it still pending, the
  // inner Open would fire it again, and so on without end.
  window.SetOnComplete([&] {
    ++fired;
    window.Open();
  });
  window.Open();
  EXPECT_EQ(fired, 1);
  // The outer Open and the one inside the callback each write an entry.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"W.Open", "W.Open"}));
}

TEST_F(WindowBaseTest, OpenNeedsAllThreeSwitches) {
  // Each row has exactly one switch wrong, in the order alpha, interactable, blocksRaycasts. The
  // 0.999 shows that an almost opaque window does not count as open.
  const GroupState cases[] = {{0.999f, true, true}, {1.0f, false, true}, {1.0f, true, false}};
  JournalWindow& window = MakeWindow<JournalWindow>("W");
  for (const GroupState& s : cases) {
    window.canvasGroup->alpha = s.alpha;
    window.canvasGroup->interactable = s.interactable;
    window.canvasGroup->blocksRaycasts = s.blocksRaycasts;
    EXPECT_FALSE(window.IsOpen()) << ::testing::PrintToString(s);
  }
  window.Open();
  EXPECT_TRUE(window.IsOpen());
}

TEST_F(WindowBaseTest, InitializeActivatesTheWindowObject) {
  JournalWindow& window = MakeWindow<JournalWindow>("W");
  // Switched off by hand first, since the window made above is active and the check would
  // otherwise prove nothing.
  window.gameObject().SetActive(false);
  window.Initialize();
  EXPECT_TRUE(window.gameObject().activeSelf());
}

TEST_F(WindowBaseTest, AnimatedOpenLeavesTheCallbackToOpenEnded) {
  auto& window = MakeWindow<JournalAnimatedWindow>("A");
  window.SetOnComplete(NoteCallback(window));
  window.Open();
  EXPECT_EQ(StateOf(window), kShown) << "opening: visible at once";
  EXPECT_TRUE(Journal().empty());
  // This window has no animations assigned and Open does not lead to OpenEnded by itself, so the
  // test calls it by hand.
  window.OpenEnded();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"A.OpenEnded", "callback(open)"}));
}

TEST_F(WindowBaseTest, AnimatedOpenOfAVisibleWindowDoesNothing) {
  auto& window = MakeWindow<JournalAnimatedWindow>("A");
  // Neither open nor hidden: alpha is above 0 but both switches are off. Open must therefore go by
  // visibility here, as IsOpen would be false.
  window.canvasGroup->alpha = 0.3f;  // still fading out, say
  window.SetOnComplete(NoteCallback(window));
  window.Open();
  EXPECT_EQ(StateOf(window), (GroupState{0.3f, false, false}));
  // The callback stays pending, because an Open that does nothing must not report completion.
  EXPECT_TRUE(Journal().empty());
}

TEST_F(WindowBaseTest, AnimatedCloseOnlyStopsInputAndClosedResetsThePanel) {
  auto& window = MakeWindow<JournalAnimatedWindow>("A");
  GameObject& panel = GameObject::Create("Panel", &window.transform());
  window.windowPanel = &panel;
  window.Open();
  window.OpenEnded();
  // Clears the OpenEnded entry, so the journal below holds only what the closing writes.
  Journal().clear();
  window.SetOnComplete(NoteCallback(window));
  panel.transform().SetLocalScale(Vector3(0.2f, 0.2f, 0.2f));  // where the closing animation left it

  window.Close();
  // Input is off through interactable alone; blocksRaycasts stays on and alpha stays 1.
  EXPECT_EQ(StateOf(window), (GroupState{1.0f, false, true}));
  EXPECT_TRUE(Journal().empty()) << "Close neither calls Closed nor fires the callback";
  window.Closed();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"A.Closed"}));
  EXPECT_EQ(panel.transform().localScale(), Vector3::one());
  // Called directly, Closed resets the panel's scale but leaves the canvas group as Close left it,
  // still at alpha 1. The callback has not fired either.
  EXPECT_EQ(StateOf(window), (GroupState{1.0f, false, true}));
}

TEST_F(WindowBaseTest, MainGameplaySwitchesItsStepsPanel) {
  auto& window = MakeWindow<WindowMainGameplay>("Gameplay");
  GameObject& panel = GameObject::Create("Steps", &window.transform());
  // SetPanelObjectState works through this component to switch the object that carries it, while
  // sequenceUIController is only handed back by its getter.
  window.stepsPanel = &panel.AddComponent<ui::RectTransform>();
  window.sequenceUIController = &panel.transform();
  window.SetPanelObjectState(false);
  EXPECT_FALSE(panel.activeSelf());
  // Switching back on shows that the panel can still be reached through stepsPanel while its
  // object is inactive.
  window.SetPanelObjectState(true);
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_EQ(window.SequenceUIController(), &panel.transform());
}

}  // namespace
}  // namespace cantoss::testing
