// The generic state machine over a small journal of states: the order of Exit and Enter,
// the history, each refusal and its log line, and what the debug switch writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Registration.h"
#include "support/EngineFixture.h"
#include "ui/state/StateMachine.h"

namespace cantoss::statetest {

// Runs StateMachine over three small states that write their hooks to a shared journal, so a test
// can compare the order of hooks, the captured log and the machine's answers exactly. SetUp clears
// the journal and registers one asset for each state; Make then builds a machine that starts in
// IDLE and empties log and journal once more, so a test reads what its own calls caused. Many
// checks compare whole lists, which makes an extra hook or line fail as surely as a missing one.
// NOWHERE has no asset and serves as an id the machine does not know until a test adds it.
enum class Step : int32_t { IDLE = 0, WALK = 1, RUN = 2, NOWHERE = 3 };
enum class Move : int32_t { GO = 0, FASTER = 1, STOP = 2 };

// The list is a function-local static, built on first use and alive until the process ends. It
// therefore carries entries from one test to the next unless it is cleared.
std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

class MachineOwner : public Component {};

using Machine = StateMachine<MachineOwner, Step, Move>;

// Writes "<id>.<hook>(<current state>)" so that a test sees which state was current when
// each hook ran.
class JournalState : public State<MachineOwner, Step, Move> {
 public:
  void Enter() override { Note("Enter"); }
  void UpdateFrame() override { Note("UpdateFrame"); }
  void UpdatePhysics() override {}
  void Exit() override { Note("Exit"); }
  void BuildTransitions() override {}

 private:
  // The id before the dot belongs to the state whose hook runs, while the name in brackets is
  // asked of the machine at that moment. The two are independent, so an Exit that ran after the
  // switch would show up as "IDLE.Exit(WalkState)".
  void Note(const char* hook) {
    // A state outside a machine has no FSM, and "?" stands in for the name then.
    const std::string current = FSM() != nullptr ? FSM()->CurrentStateName() : "?";
    Journal().push_back(Bare(m_StateID) + "." + hook + "(" + current + ")");
  }
};

// IDLE -GO-> WALK -FASTER-> RUN -STOP-> IDLE; WALK -STOP-> IDLE.
class IdleState final : public JournalState {
 public:
  void BuildTransitions() override { AddTransition(Move::GO, Step::WALK, true); }
};
class WalkState final : public JournalState {
 public:
  void BuildTransitions() override {
    AddTransition(Move::FASTER, Step::RUN, true);
    AddTransition(Move::STOP, Step::IDLE, true);
  }
};
class RunState : public JournalState {
 public:
  void BuildTransitions() override { AddTransition(Move::STOP, Step::IDLE, true); }
};
// Derives from DataAsset but not from State, so it can sit in a list of state assets and still be
// no state.
class NotAState final : public DataAsset {};

// The enum names are paired with plain numbers here, so a change to the values of Step or Move has
// to be repeated in these lists.
CANTOSS_TYPE(JournalState) {
  t.Field("m_StateID", &JournalState::m_StateID);
  t.Enum<Step>({{"IDLE", 0}, {"WALK", 1}, {"RUN", 2}, {"NOWHERE", 3}});
  t.Enum<Move>({{"GO", 0}, {"FASTER", 1}, {"STOP", 2}});
}
CANTOSS_TYPE(IdleState) { t.Base<JournalState>(); }
CANTOSS_TYPE(WalkState) { t.Base<JournalState>(); }
CANTOSS_TYPE(RunState) { t.Base<JournalState>(); }
CANTOSS_TYPE(NotAState) {}

namespace {

class StateMachineTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The journal outlives the fixture, so entries of the test before would otherwise still be in
    // it.
    Journal().clear();
    owner = &GameObject::Create("Owner").AddComponent<MachineOwner>();
    idle = MakeAsset<IdleState>("test/idle.json", Step::IDLE);
    walk = MakeAsset<WalkState>("test/walk.json", Step::WALK);
    run = MakeAsset<RunState>("test/run.json", Step::RUN);
  }

  // Registers a new asset of class S under the path and returns a Ref to it. Resources takes over
  // the unique_ptr, so the Ref points at an object that the test itself does not own.
  template <class S>
  Ref<DataAsset> MakeAsset(const std::string& path, Step id) {
    auto asset = std::make_unique<S>();
    asset->m_StateID = id;
    // The pointer is read before the move, because the unique_ptr is null afterwards.
    S* raw = asset.get();
    Resources::AddAsset(path, std::move(asset));
    return Ref<DataAsset>(raw);
  }

  // Builds a machine that starts in IDLE. An empty list means the three standard states, so a
  // machine without states cannot be asked for here; pass a shorter list to leave one out.
  std::unique_ptr<Machine> Make(bool debug, bool track, std::vector<Ref<DataAsset>> states = {}) {
    if (states.empty()) states = {idle, walk, run};
    auto machine = std::make_unique<Machine>(owner, states, Step::IDLE, debug, track);
    // Clearing has to follow the construction, which already adds the states and enters the
    // initial one. Without it those hooks and debug lines would stand in front of what the test
    // expects.
    log().Clear();
    Journal().clear();
    return machine;
  }

  // Keeps the captured order but drops lines of other levels. A comparison with the result catches
  // an extra line of the same level and says nothing about the others.
  std::vector<std::string> Texts(LogLevel level) {
    std::vector<std::string> out;
    for (const auto& line : log().Lines()) {
      if (line.level == level) out.push_back(line.text);
    }
    return out;
  }

  MachineOwner* owner = nullptr;
  Ref<DataAsset> idle, walk, run;
};

TEST_F(StateMachineTest, EachChangeExitsTheOldStateBeforeTheNewOneEntersAndSeesItCurrent) {
  auto machine = Make(false, false);
  EXPECT_TRUE(machine->MakeTransition(Move::GO));
  // Exit still sees IdleState and Enter already sees WalkState, which places the switch of the
  // current state between the two hooks.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"IDLE.Exit(IdleState)", "WALK.Enter(WalkState)"}));
  machine->UpdateFrame();
  EXPECT_EQ(Journal().back(), "WALK.UpdateFrame(WalkState)");
  EXPECT_TRUE(machine->IsInState(Step::WALK));
  EXPECT_EQ(machine->CurrentStateName(), "WalkState");
}

TEST_F(StateMachineTest, TheMachineRunsCopiesAndNeverTheAuthoredAssets) {
  auto machine = Make(false, false);
  EXPECT_NE(static_cast<DataAsset*>(machine->CurrentState()), idle.get());
  // The authored asset has no machine although one was built from it, while the running copy below
  // points back to its machine. Runtime links thus stay out of an asset that other machines may be
  // built from.
  EXPECT_EQ(static_cast<JournalState*>(idle.get())->FSM(), nullptr);
  EXPECT_EQ(machine->CurrentState()->FSM(), machine.get());
}

TEST_F(StateMachineTest, TransitionsTheCurrentStateDoesNotMapChangeNothingAndSayNothing) {
  auto machine = Make(false, false);
  // IDLE maps GO alone, so both moves fail at the state's own transition table. That is an
  // ordinary refusal without a log line, unlike a mapped move whose target state is absent.
  EXPECT_FALSE(machine->MakeTransition(Move::STOP));
  EXPECT_FALSE(machine->MakeTransition(Move::FASTER));
  EXPECT_TRUE(machine->IsInState(Step::IDLE));
  EXPECT_TRUE(Journal().empty());
  EXPECT_TRUE(log().Lines().empty());
}

TEST_F(StateMachineTest, ATransitionToAnUnregisteredStateAnswersFalse) {
  // WALK is left out, yet IDLE still maps GO to it. The move passes the transition table and fails
  // when the target is looked up, which is why an error is logged here.
  auto machine = Make(false, false, {idle, run});
  EXPECT_FALSE(machine->MakeTransition(Move::GO));
  EXPECT_EQ(Texts(LogLevel::Error),
            (std::vector<std::string>{"ERROR! StateMachine<MachineOwner>.ChangeState(Step.WALK): state not found in FSM."}));
  EXPECT_TRUE(machine->IsInState(Step::IDLE));
}

TEST_F(StateMachineTest, ASecondInitialStateIsRefusedAndChangesNothing) {
  auto machine = Make(false, false);
  machine->SetInitialState(Step::WALK);
  // The cast selects the overload that takes a state object. Its error speaks of the initial state
  // being set already and not of the null, so that check comes first.
  machine->SetInitialState(static_cast<Machine::StateType*>(nullptr));
  EXPECT_EQ(Texts(LogLevel::Error),
            (std::vector<std::string>{
                "ERROR! StateMachine<MachineOwner>.SetInitialState(Step.WALK): initial state already set.",
                "ERROR! StateMachine<MachineOwner>.SetInitialState(null): initial state already set."}));
  EXPECT_TRUE(machine->IsInState(Step::IDLE));
  EXPECT_TRUE(Journal().empty());
}

TEST_F(StateMachineTest, AnAssetThatIsNotAStateIsLoggedAndSkipped) {
  auto notAState = std::make_unique<NotAState>();
  Ref<DataAsset> odd(notAState.get());
  Resources::AddAsset("test/odd.json", std::move(notAState));
  // The capture must exist before the machine, since the line of interest is written during
  // construction. Make is not used here because it would clear the log before the test could read
  // it.
  LogCapture capture;
  Machine machine(owner, {idle, odd, walk}, Step::IDLE, false, false);
  bool found = false;
  for (const auto& line : capture.Lines()) {
    // Just the start of the text is compared, up to the owner's name; the rest of the type's name
    // is left open.
    if (line.level == LogLevel::Error &&
        line.text.starts_with("State cantoss.NotAState is not subclass of cantoss.State<cantoss.statetest.MachineOwner")) {
      found = true;
    }
  }
  EXPECT_TRUE(found);
  // WALK stands after the odd asset in the list, so reaching it shows that the constructor went on
  // past the asset it skipped.
  EXPECT_TRUE(machine.MakeTransition(Move::GO));
}

TEST_F(StateMachineTest, DebugWritesEveryStepOfAChange) {
  auto machine = Make(true, false);
  machine->MakeTransition(Move::GO);
  // A change with a current state writes three lines: the request, the leaving and the entering.
  // The leaving line is written before the entering one, in step with Exit and Enter.
  EXPECT_EQ(Texts(LogLevel::Info),
            (std::vector<std::string>{
                "StateMachine<MachineOwner>.InternalChangeState(WalkState).",
                "StateMachine<MachineOwner>.InternalChangeState(WalkState): leaving current state IdleState.",
                "StateMachine<MachineOwner>.InternalChangeState(WalkState): entering new state WalkState."}));
}

TEST_F(StateMachineTest, AddStateWithAndWithoutOverwriting) {
  struct Case {
    const char* name;
    Step id;
    bool overwrite;
    bool result;
    std::vector<std::string> lines;   // info
    std::vector<std::string> errors;
  };
  const Case cases[] = {
      {"new, overwriting", Step::NOWHERE, true, true,
       {"StateMachine<MachineOwner>.AddState(Step.NOWHERE, RunState, True): state added."}, {}},
      {"present, overwriting", Step::RUN, true, true,
       {"StateMachine<MachineOwner>.AddState(Step.RUN, RunState, True): state overwritten."}, {}},
      {"new, not overwriting", Step::NOWHERE, false, true,
       {"StateMachine<MachineOwner>.AddState(Step.NOWHERE, RunState, False): state added."}, {}},
      {"present, not overwriting", Step::RUN, false, false,
       {"StateMachine<MachineOwner>.AddState(Step.RUN, RunState, False): state added."},
       {"ERROR! StateMachine<MachineOwner>.AddState(Step.RUN, RunState, False): trying to add state that already exists."}},
  };
  for (const Case& c : cases) {
    // Each row gets a machine of its own, because AddState changes the set of states. On a shared
    // one, NOWHERE added by the first row would already be present in the third.
    auto machine = Make(true, false);
    auto state = std::make_unique<RunState>();
    // AddState is given no id, so the id under which the state is filed comes from this field. It
    // has to be set before the object is moved into the machine.
    state->m_StateID = c.id;
    EXPECT_EQ(machine->AddState(std::move(state), c.overwrite), c.result) << c.name;
    EXPECT_EQ(Texts(LogLevel::Info), c.lines) << c.name;
    EXPECT_EQ(Texts(LogLevel::Error), c.errors) << c.name;
  }
  auto machine = Make(true, false);
  EXPECT_FALSE(machine->AddState(nullptr, false));
  EXPECT_EQ(Texts(LogLevel::Error),
            (std::vector<std::string>{"ERROR! StateMachine<MachineOwner>.AddState(null, null, False): called with null state."}));
}

TEST_F(StateMachineTest, AddTransitionWithoutOverwritingKeepsTheOldTarget) {
  auto machine = Make(true, false);
  // This is the machine's running copy of IDLE, whose table already maps GO to WALK from
  // BuildTransitions.
  Machine::StateType& state = *machine->CurrentState();
  EXPECT_FALSE(state.AddTransition(Move::GO, Step::RUN, false));
  EXPECT_EQ(state.GetTransitionState(Move::GO), Step::WALK);
  EXPECT_EQ(Texts(LogLevel::Info), (std::vector<std::string>{"IDLE - State.AddTransition(Move.GO, Step.RUN, False): transition added."}));
  EXPECT_EQ(Texts(LogLevel::Error),
            (std::vector<std::string>{
                "ERROR! IDLE - State.AddTransition(Move.GO, Step.RUN, False): trying to add transition that already exists."}));
  log().Clear();
  // With overwriting allowed both calls answer true, and the log line alone tells a replaced
  // target (GO) from a new entry (FASTER).
  EXPECT_TRUE(state.AddTransition(Move::GO, Step::RUN, true));
  EXPECT_TRUE(state.AddTransition(Move::FASTER, Step::RUN, true));
  EXPECT_EQ(Texts(LogLevel::Info),
            (std::vector<std::string>{"IDLE - State.AddTransition(Move.GO, Step.RUN, True): transition overwritten.",
                                      "IDLE - State.AddTransition(Move.FASTER, Step.RUN, True): transition added."}));
  EXPECT_EQ(state.GetTransitionState(Move::GO), Step::RUN);

  log().Clear();
  EXPECT_TRUE(state.RemoveTransition(Move::GO));
  // The first call removed the entry, so the single error expected below belongs to this second
  // one.
  EXPECT_FALSE(state.RemoveTransition(Move::GO));
  EXPECT_EQ(Texts(LogLevel::Error),
            (std::vector<std::string>{"ERROR! IDLE State.RemoveTransition(Move.GO): trying to remove a transition that does not exist."}));
  // IDLE is both this state's own id and the zero value of Step, so the check holds whichever of
  // the two is returned for a move without a mapping.
  EXPECT_EQ(state.GetTransitionState(Move::GO), Step::IDLE);
}

TEST_F(StateMachineTest, RemoveStateRefusesAbsentAndUnforcedCurrentStates) {
  auto machine = Make(false, false, {idle, walk});
  // Force concerns the current state alone: an id that is not registered is refused even with
  // true.
  EXPECT_FALSE(machine->RemoveState(Step::RUN, true));
  EXPECT_FALSE(machine->RemoveState(Step::IDLE, false));
  EXPECT_EQ(Texts(LogLevel::Error),
            (std::vector<std::string>{
                "ERROR! StateMachine<MachineOwner>.RemoveState(Step.RUN, True): trying to remove a state that does not exist.",
                "ERROR! StateMachine<MachineOwner>.RemoveState(Step.IDLE, False): trying to remove current state."}));
  EXPECT_TRUE(machine->IsInState(Step::IDLE));
  // WALK is not current, so it goes without force. IDLE keeps its mapping to it, which makes the
  // next GO fail at the lookup.
  EXPECT_TRUE(machine->RemoveState(Step::WALK, false));
  EXPECT_FALSE(machine->MakeTransition(Move::GO));  // WALK is gone
}

TEST_F(StateMachineTest, ForcedRemovalOfTheCurrentStateLeavesNoneWithoutExit) {
  auto machine = Make(false, false);
  // Force drops the current state without calling its Exit, so whatever Enter set up is not undone
  // by that hook. The machine then has no current state, and the queries below must cope with
  // null.
  EXPECT_TRUE(machine->RemoveState(Step::IDLE, true));
  EXPECT_EQ(Texts(LogLevel::Warning),
            (std::vector<std::string>{"WARNING! StateMachine<MachineOwner>.RemoveState(Step.IDLE, True): removing current state."}));
  EXPECT_TRUE(Journal().empty());
  EXPECT_EQ(machine->CurrentState(), nullptr);
  EXPECT_EQ(machine->CurrentStateName(), "");
  EXPECT_FALSE(machine->IsInState(Step::IDLE));
  EXPECT_FALSE(machine->IsInState<IdleState>());

  // With no current state there is no table to consult, and the refusal is logged as an error
  // instead of passing silently.
  EXPECT_FALSE(machine->MakeTransition(Move::GO));
  EXPECT_EQ(Texts(LogLevel::Error),
            (std::vector<std::string>{"ERROR! StateMachine<MachineOwner>.MakeTransition(Move.GO): current state is null. "
                                      "Did you forget to set the initial state?"}));
}

TEST_F(StateMachineTest, IsInStateAnswersFalseForUnregisteredIdsAndBaseClasses) {
  auto machine = Make(false, false);
  machine->MakeTransition(Move::GO);
  machine->MakeTransition(Move::FASTER);
  EXPECT_FALSE(machine->IsInState(Step::NOWHERE));
  EXPECT_TRUE(machine->IsInState<RunState>());
  // The class query compares the exact class: RunState derives from JournalState, and still the
  // base answers false.
  EXPECT_FALSE(machine->IsInState<JournalState>());
  EXPECT_FALSE(machine->IsInState<WalkState>());
}

TEST_F(StateMachineTest, HistoryGoesBackWithoutPushingAgain) {
  auto machine = Make(true, true);
  machine->MakeTransition(Move::GO);
  machine->MakeTransition(Move::FASTER);
  // The initial state is pushed too, so two moves give IDLE, WALK and RUN.
  ASSERT_EQ(machine->History().size(), 3u);
  log().Clear();
  Journal().clear();

  machine->RevertToPreviousState();
  EXPECT_TRUE(machine->IsInState(Step::WALK));
  // Reverting pops RUN and enters WALK, which was on the stack already. Pushing it again would
  // leave 3 entries here and make a second revert stay in WALK.
  EXPECT_EQ(machine->History().size(), 2u);
  EXPECT_EQ(Texts(LogLevel::Info).front(), "StateMachine<MachineOwner>.RevertToPreviousState(): WalkState");
  EXPECT_EQ(Journal(), (std::vector<std::string>{"RUN.Exit(RunState)", "WALK.Enter(WalkState)"}));

  machine->RevertToPreviousState();
  EXPECT_TRUE(machine->IsInState(Step::IDLE));
  ASSERT_EQ(machine->History().size(), 1u);

  // One entry left, the current state's own: popped, and nothing to return to.
  log().Clear();
  machine->RevertToPreviousState();
  EXPECT_TRUE(machine->IsInState(Step::IDLE));
  EXPECT_FALSE(machine->HasHistory());
  EXPECT_EQ(Texts(LogLevel::Warning),
            (std::vector<std::string>{
                "WARNING! StateMachine<MachineOwner>.RevertToPreviousState(): state stack is empty. Current state: IdleState."}));
}

TEST_F(StateMachineTest, RemovingAStateHeldInTheHistoryWarnsAndKeepsTheEntry) {
  auto machine = Make(false, true);
  machine->MakeTransition(Move::GO);
  // IDLE is no longer current after GO, so no force is needed; the stack still holds IDLE and
  // WALK.
  EXPECT_TRUE(machine->RemoveState(Step::IDLE, false));
  EXPECT_EQ(Texts(LogLevel::Warning),
            (std::vector<std::string>{
                "WARNING! StateMachine<MachineOwner>.RemoveState(Step.IDLE, False): removed state is in state stack."}));
  EXPECT_EQ(machine->History().size(), 2u);
  machine->RevertToPreviousState();  // the removed state object is still alive
  // The way back goes through the object kept in the history and not through the registered ids,
  // from which IDLE has been removed. The name is checked for that reason.
  EXPECT_EQ(machine->CurrentStateName(), "IdleState");
}

TEST_F(StateMachineTest, WithoutTrackingTheHistoryCallsOnlyWarn) {
  auto machine = Make(false, false);
  machine->MakeTransition(Move::GO);
  machine->RevertToPreviousState();
  machine->ClearHistory();
  EXPECT_EQ(Texts(LogLevel::Warning),
            (std::vector<std::string>{"WARNING! StateMachine<MachineOwner>.RevertToPreviousState(): stack is not enabled. "
                                      "Please enable before calling this method.",
                                      "WARNING! StateMachine<MachineOwner>.ClearHistory(): stack is not enabled. No changes."}));
  EXPECT_TRUE(machine->IsInState(Step::WALK));
  EXPECT_FALSE(machine->HasHistory());

  // Tracking can be switched on midway; the history then fills from the next change onwards.
  machine->SetTrackStates(true);
  machine->MakeTransition(Move::FASTER);
  EXPECT_TRUE(machine->HasHistory());
  machine->SetTrackStates(false);
  EXPECT_TRUE(machine->HasHistory());  // turning tracking off keeps the stack
}

TEST_F(StateMachineTest, DestroyExitsTheCurrentStateAndForgetsTheStates) {
  auto machine = Make(false, true);
  machine->Destroy();
  // IdleState is still the current state while its Exit runs, and is cleared after that.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"IDLE.Exit(IdleState)"}));
  EXPECT_EQ(machine->CurrentState(), nullptr);
  EXPECT_FALSE(machine->HasHistory());
  EXPECT_FALSE(machine->IsInState(Step::IDLE));
}

}  // namespace
}  // namespace cantoss::statetest
