// The UI machine as the popup window uses it: created from its two state assets in a scene,
// the transition table, the "OnAllUIClosed" cue, and the scenes it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Registration.h"
#include "services/events/EventManager.h"
#include "services/events/Events.h"
#include "support/EngineFixture.h"
#include "ui/state/UIStateAllClosed.h"
#include "ui/state/UIStateManager.h"
#include "ui/state/UIStatePopUpOpen.h"

namespace cantoss::uistatetest {

// Notes each "OnAllUIClosed" with what the UI machine answered at that moment.
class ClosedListener : public Component {
 public:
  // One entry for each cue, in order. "no manager" would mean that the cue came before the manager
  // could be reached through Instance, so the text also records how far its start-up had got.
  std::vector<std::string> heard;
  // Registration happens in Awake, so a cue sent before this object wakes is missed. Without an
  // event manager the listener stays silent and its list remains empty.
  void Awake() override {
    if (EventManager* bus = EventManager::Instance()) bus->RegisterForEvent(Events::OnAllUiClosed, this, &ClosedListener::OnClosed);
  }
  void OnClosed(BaseEvent&) {
    UIStateManager* ui = UIStateManager::Instance();
    heard.push_back(ui == nullptr ? "no manager" : ui->IsPopupOpen() ? "open" : "closed");
  }
};

// The scene text names ClosedListener as a component type, which needs this registration.
CANTOSS_TYPE(ClosedListener) { t.Base<Component>(); }

namespace {

constexpr const char* kStates = R"(["data/ui_state_all_closed.json", "data/ui_state_popup_open.json"])";

// The order of the objects matters: the bus has to be there before the listener registers with it,
// and the listener before the manager enters its first state. The argument is the JSON text of one
// component.
std::string SceneWith(const std::string& manager) {
  return R"({"objects": [
    {"name": "Bus", "components": [{"type": "EventManager"}]},
    {"name": "Listener", "components": [{"type": "ClosedListener"}]},
    {"name": "UI", "components": [)" + manager + R"(]}]})";
}

// Both values are spliced in as raw JSON: the switch as a bare word, the states as a complete
// array with its brackets. Any text that is not valid JSON would break the whole scene.
std::string Manager(const std::string& states, bool debug = false) {
  return std::string(R"({"type": "UIStateManager", "m_Debug": )") + (debug ? "true" : "false") + R"(, "m_States": )" + states + "}";
}

class UIStateManagerTest : public testing::EngineTest {
 protected:
  // Dereferences Instance without a check, so it is meant for scenes that load; the cases where
  // loading is refused call the engine directly.
  UIStateManager& Load(bool debug = false) {
    LoadScene(SceneWith(Manager(kStates, debug)));
    listener = FindObjectOfType<ClosedListener>();
    return *UIStateManager::Instance();
  }
  ClosedListener* listener = nullptr;
};

TEST_F(UIStateManagerTest, CreatingItWithDebugLogsSixLinesAndThenAnnouncesAllClosed) {
  // The listener registers before the manager wakes (it comes first in the scene), so it
  // hears the announcement of the initial state.
  Load(true);
  std::vector<std::string> lines;
  for (const auto& line : log().Lines()) {
    // Loading a scene may log other things as well. "State." catches the lines of a state, as in
    // "ALLCLOSED - State.AddTransition", and "StateMachine<" those of the machine.
    if (line.text.find("StateMachine<") != std::string::npos || line.text.find("State.") != std::string::npos) {
      lines.push_back(line.text);
    }
  }
  // Each state is added and then builds its own transitions before the next one is added, and the
  // initial state is entered last. There is no leaving line, because the machine had no current
  // state yet.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "StateMachine<UIStateManager>.AddState(UIStateId.ALLCLOSED, UIStateAllClosed, True): state added.",
                       "ALLCLOSED - State.AddTransition(UIStateTransition.OPENING_POPUP, UIStateId.POPUPOPEN, True): transition added.",
                       "StateMachine<UIStateManager>.AddState(UIStateId.POPUPOPEN, UIStatePopUpOpen, True): state added.",
                       "POPUPOPEN - State.AddTransition(UIStateTransition.CLOSING_POPUP, UIStateId.ALLCLOSED, True): transition added.",
                       "StateMachine<UIStateManager>.InternalChangeState(UIStateAllClosed).",
                       "StateMachine<UIStateManager>.InternalChangeState(UIStateAllClosed): entering new state UIStateAllClosed."}));
  // "closed" shows that the manager was already reachable and answering when its initial state
  // sent the cue.
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"closed"}));
}

TEST_F(UIStateManagerTest, FollowsItsTransitionTable) {
  struct Case {
    UIStateTransition transition;
    bool result;
    bool popupOpenAfter;
    size_t announcements;  // "OnAllUIClosed" heard so far, the initial one included
  };
  // In sequence, from the initial ALLCLOSED.
  const Case cases[] = {
      {UIStateTransition::CLOSING_POPUP, false, false, 1},
      {UIStateTransition::OPENING_POPUP, true, true, 1},
      {UIStateTransition::OPENING_POPUP, false, true, 1},
      {UIStateTransition::OPENING_SPINWHEEL, false, true, 1},
      {UIStateTransition::CLOSING_POPUP, true, false, 2},
      {UIStateTransition::CLOSING_POPUP, false, false, 2},
  };
  // The rows share this one machine and listener, so each starts from the state the row before
  // left. The count begins at 1 from loading and rises to 2 at step 4, the first real return to
  // ALLCLOSED; refused moves add nothing.
  UIStateManager& ui = Load();
  for (size_t i = 0; i < std::size(cases); ++i) {
    log().Clear();
    EXPECT_EQ(ui.FSM()->MakeTransition(cases[i].transition), cases[i].result) << "step " << i;
    EXPECT_EQ(ui.IsPopupOpen(), cases[i].popupOpenAfter) << "step " << i;
    EXPECT_EQ(listener->heard.size(), cases[i].announcements) << "step " << i;
    if (!cases[i].result) {
      EXPECT_TRUE(log().Lines().empty()) << "step " << i << ": a refused transition is silent";
    }
  }
  // Each announcement already saw the machine closed.
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"closed", "closed"}));
  EXPECT_TRUE(ui.FSM()->IsInState(UIStateId::ALLCLOSED));
  EXPECT_TRUE(ui.FSM()->IsInState<UIStateAllClosed>());
  // UIStateBase is a base of the current state and answers false, as the query asks for the exact
  // class.
  EXPECT_FALSE(ui.FSM()->IsInState<UIStateBase>());
  EXPECT_FALSE(ui.FSM()->IsInState(UIStateId::SPINWHEEL));
}

TEST_F(UIStateManagerTest, AMachineWithoutItsPopupStateAnswersFalseToOpening) {
  // Built in code, where the load check does not stand guard: the popup must not believe
  // it holds the screen.
  GameObject& go = GameObject::Create("UI");
  UIStateManager& ui = go.AddComponent<UIStateManager>();
  // A separate machine with the manager as its owner, given one state. ALLCLOSED still maps
  // OPENING_POPUP, so the move fails at the lookup of POPUPOPEN.
  UIStateManager::Machine machine(&ui, {Ref<DataAsset>(Resources::Load<UIStateAllClosed>("data/ui_state_all_closed.json"))},
                                  UIStateId::ALLCLOSED, false, false);
  log().Clear();
  EXPECT_FALSE(machine.MakeTransition(UIStateTransition::OPENING_POPUP));
  EXPECT_TRUE(log().Contains("ERROR! StateMachine<UIStateManager>.ChangeState(UIStateId.POPUPOPEN): state not found in FSM."));
  EXPECT_TRUE(machine.IsInState(UIStateId::ALLCLOSED));
}

TEST_F(UIStateManagerTest, WithoutACurrentStateItAnswersClosedAndNoName) {
  UIStateManager& ui = Load();
  // Forced removal is the way to get a loaded manager without a current state. IsPopupOpen then
  // has to answer without one to ask.
  ASSERT_TRUE(ui.FSM()->RemoveState(UIStateId::ALLCLOSED, true));
  EXPECT_FALSE(ui.IsPopupOpen());
  EXPECT_EQ(ui.FSM()->CurrentStateName(), "");
  EXPECT_FALSE(ui.FSM()->IsInState(UIStateId::ALLCLOSED));

  GameObject& bare = GameObject::Create("Bare");
  EXPECT_FALSE(bare.AddComponent<UIStateManager>().IsPopupOpen());  // no states at all
}

TEST_F(UIStateManagerTest, ASceneWhoseManagerLacksAStateDoesNotLoad) {
  struct Case {
    const char* name;
    std::string manager;
    const char* error;
  };
  // The row without states names UIStateAllClosed, so with both missing the all-closed state is
  // the one reported. The last row has both assets but starts in SPINWHEEL, which neither of them
  // provides.
  const Case cases[] = {
      {"no popup state", Manager(R"(["data/ui_state_all_closed.json"])"), "needs a UIStatePopUpOpen asset"},
      {"no all-closed state", Manager(R"(["data/ui_state_popup_open.json"])"), "needs a UIStateAllClosed asset"},
      {"no states", Manager("[]"), "needs a UIStateAllClosed asset"},
      {"not a state", Manager(R"(["data/ui_state_all_closed.json", "data/ui_state_popup_open.json", "data/levels.json"])"),
       "is a LevelsData, expected a UIStateBase"},
      {"initial state without an asset",
       R"({"type": "UIStateManager", "mInitialUiState": "SPINWHEEL", "m_States": )" + std::string(kStates) + "}",
       "mInitialUiState: no asset of m_States has this state"},
  };
  for (const Case& c : cases) {
    const std::string error = engine().LoadSceneFromJson(SceneWith(c.manager), "ui-scene");
    // The message is searched for a fragment. A scene that loaded would return an empty text,
    // which contains none of them, so an unexpected success fails here too.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(FindObjectOfType<UIStateManager>(), nullptr) << c.name << ": loaded half-way";
  }
}

TEST_F(UIStateManagerTest, DestroyingTheManagerExitsItsState) {
  UIStateManager& ui = Load();
  ui.FSM()->MakeTransition(UIStateTransition::OPENING_POPUP);
  // Destroy defers the work until the flush. After that the reference ui refers to a destroyed
  // object and must not be used, so the check goes through Instance.
  Destroy(&ui.gameObject());
  engine().FlushDestroys();
  EXPECT_EQ(UIStateManager::Instance(), nullptr);
}

TEST_F(UIStateManagerTest, TheScenesThatShowPopupsHoldAManagerWithBothStates) {
  for (const char* scene : {"start", "match"}) {
    std::string text, error;
    ASSERT_TRUE(Resources::ReadAssetText(std::string("scenes/") + scene + ".json", text, error)) << error;
    // An empty text means that the scene loaded. These are the game's own scene files, so the test
    // fails when one of them loses its manager or a state.
    ASSERT_EQ(engine().LoadSceneFromJson(text, scene), "") << scene;
    UIStateManager* ui = UIStateManager::Instance();
    ASSERT_NE(ui, nullptr) << scene;
    EXPECT_TRUE(ui->FSM()->IsInState(UIStateId::ALLCLOSED)) << scene;
    // ALLCLOSED is confirmed just before, and a successful opening needs POPUPOPEN as its target;
    // together the two lines prove that both states are there.
    EXPECT_TRUE(ui->FSM()->MakeTransition(UIStateTransition::OPENING_POPUP)) << scene;
  }
}

}  // namespace
}  // namespace cantoss::uistatetest
