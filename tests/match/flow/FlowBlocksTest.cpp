// The match's state-graph blocks, each on a small graph run by the state machine beside
// the controller in the test match scene. Most graphs are
//   Idle --"enterA"--> A --"leaveA"--> B --"enterA"--> A
// (named events through ScriptEventListenCondition), so a test decides when A, holding the
// block under test, is entered and left.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../controller/MatchScene.h"
#include "platform/fsm/StateCondition.h"
#include "platform/fsm/StateGraph.h"
#include "platform/script/EventDispatchManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace cantoss::match_tests {
namespace {

using nlohmann::json;
using script::EventDispatchManager;

// The key that ties a test's graph to its scene: the graph is stored in Resources under it, and
// the match options or the machine then use that graph.
constexpr const char* kGraphPath = "test/flow_graph.json";

// A condition that becomes true when the named event is dispatched, which gives a test a switch
// for a transition.
json Listen(const char* eventName) { return {{"type", "ScriptEventListenConditionSO"}, {"eventName", eventName}}; }

// The harness graph with `actions` on A.
json AroundA(json actions) {
  // The actions value is an array, so a caller with a single block wraps it in one more pair of
  // braces. B listens for enterA as well, which lets a test enter A a second time without
  // reloading the scene.
  return {{"type", "StateGraph"},
          {"initialState", "Idle"},
          {"states",
           {{{"name", "Idle"}, {"transitions", {{{"to", "A"}, {"conditions", {Listen("enterA")}}}}}},
            {{"name", "A"}, {"actions", std::move(actions)}, {"transitions", {{{"to", "B"}, {"conditions", {Listen("leaveA")}}}}}},
            {{"name", "B"}, {"transitions", {{{"to", "A"}, {"conditions", {Listen("enterA")}}}}}}}}};
}

// Members are public because the lambdas in the case tables below are not part of the class and
// reach the scene through a FlowTest reference.
class FlowTest : public MatchSceneTest {
 public:
  // Parses the graph, hands it over to Resources and loads a match whose machine runs it. A graph
  // that does not parse fails here with the parser's message, before a scene is built around it.
  void LoadWithGraph(const json& graph, MatchOptions options = {}) {
    std::string error;
    std::unique_ptr<fsm::StateGraph> parsed = fsm::StateGraph::Parse(graph.dump(), kGraphPath, error);
    ASSERT_NE(parsed, nullptr) << error;
    // This must come before LoadMatch, because the scene is given just the path and has to find
    // the asset under it.
    Resources::AddAsset(kGraphPath, std::move(parsed));
    options.graph = kGraphPath;
    LoadMatch(options);
    ASSERT_NE(machine, nullptr);
  }
  fsm::StateGraph& graph() { return *machine->graph.get(); }
  // The runtime object of the first condition of `state`'s transition `t`.
  fsm::StateCondition* ConditionOf(const char* state, size_t t = 0) {
    const fsm::StateDefinition& def = graph().states.states.at(static_cast<size_t>(graph().FindState(state)));
    // The definition is shared graph data, while the state that a condition keeps, such as an
    // event it has caught, lives in the machine's own runtime object. That object is what a test
    // has to ask.
    return machine->FindCondition(*def.transitions.at(t).conditions.at(0).condition);
  }
  // Dispatching only marks the listening condition; the transition is taken in the step that
  // follows. Both are needed, in this order, for the machine to have moved when this returns.
  void Go(const char* eventName) {
    EventDispatchManager::Dispatch(eventName, nullptr);
    engine().Step();
  }
  void EnterA() {
    Go("enterA");
    ASSERT_EQ(machine->currentStateName(), "A");
  }
  void LeaveA() {
    Go("leaveA");
    ASSERT_EQ(machine->currentStateName(), "B");
  }
  // Resets the count first, so that the two arrivals make up a full round by themselves, whatever
  // earlier calls left behind.
  void Markers() {
    game->ResetMarkerReachCount();
    EventDispatchManager::Dispatch("onCharacterReachMarker", nullptr);
    EventDispatchManager::Dispatch("onCharacterReachMarker", nullptr);
  }
  float HudAlpha(const Ref<GameplayHud>& hud) { return hud->CanvasGroup->alpha; }
};

// --- actions run by their moment ------------------------------------------------------

// A block with a visible effect: `reset` undoes it, `probe` tells whether it happened.
struct MomentCase {
  const char* name;
  // Builds the block's JSON for a moment. It is a function because the key differs from block to
  // block: Moment, moment or whenToRun.
  std::function<json(const char* moment)> block;
  std::function<void(FlowTest&)> reset;
  std::function<bool(FlowTest&)> probe;
  // Whether the effect happens on entering / while active / on leaving, per moment:
  // OnStateEnter, OnStateExit, OnUpdate.
  bool family;  // true: enter for OnStateEnter, leave for OnStateExit; false: the arrow/placement pair
};

// Counters for effects that leave nothing to read in the scene. They are global because the reset
// and probe lambdas get just the fixture, while the listeners that raise them are added inside the
// test.
int gCompletes = 0;
int gDispatches = 0;

// Each reset puts the scene in a state the effect must visibly change. The arrow, for example, is
// given a height of 40, and its probe then looks for exactly 0; the two activation blocks start
// from an inactive object and look for an active one.
std::vector<MomentCase> MomentCases() {
  return {
      {"CheckForGameOverOnStateAction",
       [](const char* m) { return json{{"type", "CheckForGameOverOnStateActionSO"}, {"Moment", m}, {"Target", "Player"}}; },
       [](FlowTest&) { gCompletes = 0; }, [](FlowTest&) { return gCompletes > 0; }, true},
      {"ResetThrowArrowSizeAction", [](const char* m) { return json{{"type", "ResetThrowArrowSizeActionSO"}, {"moment", m}}; },
       [](FlowTest& t) { t.thrower->arrowPanel->pullArrowTransform->SetSizeDelta({20, 40}); },
       [](FlowTest& t) { return t.thrower->arrowPanel->pullArrowTransform->sizeDelta().y == 0.0f; }, true},
      {"DispatchScriptEventAction",
       [](const char* m) { return json{{"type", "DispatchScriptEventActionSO"}, {"eventToDispatch", "flowEvent"}, {"whenToRun", m}}; },
       [](FlowTest&) { gDispatches = 0; }, [](FlowTest&) { return gDispatches > 0; }, true},
      {"ArrowObjectsActive",
       [](const char* m) { return json{{"type", "ArrowObjectsActiveSO"}, {"state", true}, {"whenToRun", m}}; },
       [](FlowTest& t) { t.game->ArrowCanObjects[0]->SetActive(false); },
       [](FlowTest& t) { return t.game->ArrowCanObjects[0]->activeSelf(); }, false},
      {"TouchRewardActive",
       [](const char* m) { return json{{"type", "TouchRewardActiveSO"}, {"state", true}, {"whenToRun", m}}; },
       [](FlowTest& t) { t.game->RewardPlacementObjects[0]->SetActive(false); },
       [](FlowTest& t) { return t.game->RewardPlacementObjects[0]->activeSelf(); }, false},
  };
}

class MomentActions : public FlowTest, public ::testing::WithParamInterface<MomentCase> {};

// Runs a block through three phases, entering A, staying in it and leaving it, once for each of
// the three moments. With OnStateExit, a block of the first family must answer false, false, true;
// an activation block must answer false in all three.
TEST_P(MomentActions, ActOnEnteringOrLeavingAsTheirMomentSays) {
  const MomentCase& c = GetParam();
  struct Expect {
    const char* moment;
    bool onEnter, whileActive, onLeave;
  };
  const std::vector<Expect> expectations =
      c.family ? std::vector<Expect>{{"OnStateEnter", true, false, false}, {"OnStateExit", false, false, true}, {"OnUpdate", false, false, false}}
               // Applied on entry and again on leaving; an exit moment does nothing at all.
               : std::vector<Expect>{{"OnStateEnter", true, false, true}, {"OnStateExit", false, false, false}, {"OnUpdate", false, false, false}};
  for (const Expect& e : expectations) {
    SCOPED_TRACE(e.moment);
    // Each moment needs a fresh scene, so the fixture is taken down and set up again by hand. The
    // first pass discards the scene that GoogleTest prepared, and GoogleTest's own TearDown ends
    // the last one.
    TearDown();
    SetUp();
    // Before setup every end test ends play, so a test that ran shows as a completion.
    LoadWithGraph(AroundA({c.block(e.moment)}), {.wireEvaluateGameOver = false});
    game->onGameplayComplete.AddListener([] { ++gCompletes; });
    const ListenerId id = EventDispatchManager::Subscribe("flowEvent", [](GameObject*) { ++gDispatches; });
    c.reset(*this);
    EnterA();
    EXPECT_EQ(c.probe(*this), e.onEnter) << "on entering";
    // Undoing the effect before the next phase makes the probe report that phase alone; without
    // it, an effect from entering would still show as one while active.
    c.reset(*this);
    engine().StepFrames(30);
    EXPECT_EQ(c.probe(*this), e.whileActive) << "while active";
    c.reset(*this);
    LeaveA();
    EXPECT_EQ(c.probe(*this), e.onLeave) << "on leaving";
    // Without this the listener would outlive its pass, and a dispatch in the next pass would be
    // counted twice.
    EventDispatchManager::Unsubscribe("flowEvent", id);
  }
}

INSTANTIATE_TEST_SUITE_P(Blocks, MomentActions, ::testing::ValuesIn(MomentCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlowTest, CheckForGameOverTestsTheSideItNames) {
  for (const char* target : {"Player", "Enemy"}) {
    SCOPED_TRACE(target);
    TearDown();
    SetUp();
    // Setup done, the enemy's throws used up (maxThrowCount 0, set after the load, which
    // refuses it as data): only the enemy's test ends play.
    LoadWithGraph(AroundA({{{"type", "CheckForGameOverOnStateActionSO"}, {"Moment", "OnStateEnter"}, {"Target", target}}}),
                  {.maxThrowCount = 1, .wireEvaluateGameOver = false});
    game->maxThrowCount = 0;
    // One call per tape reports every slot as filled, which is what ends setup here without
    // placing real prizes.
    for (int i = 0; i < kTapeCount; ++i) game->OnRewardPopulated(10);
    int completes = 0;
    game->onGameplayComplete.AddListener([&] { ++completes; });
    EnterA();
    const bool enemy = std::string(target) == "Enemy";
    // With Enemy the test finds no throws left and ends play once, leaving the next-turn flag
    // down. With Player play goes on, so no completion is raised and the flag is set instead.
    EXPECT_EQ(completes, enemy ? 1 : 0);
    EXPECT_EQ(game->ShouldTransitionToNextTurn(), !enemy);
  }
}

TEST_F(FlowTest, DispatchScriptEventSendsTheMachinesObject) {
  LoadWithGraph(AroundA({{{"type", "DispatchScriptEventActionSO"}, {"eventToDispatch", "flowEvent"}, {"whenToRun", "OnStateEnter"}}}));
  std::vector<GameObject*> senders;
  EventDispatchManager::Subscribe("flowEvent", [&](GameObject* s) { senders.push_back(s); });
  EnterA();
  // Comparing the whole list checks two things at once: the event was sent exactly once, and its
  // sender is the object that carries the machine.
  EXPECT_EQ(senders, (std::vector<GameObject*>{&machine->gameObject()}));
}

// --- actions run on entering only ------------------------------------------------------

struct EntryCase {
  const char* name;
  json block;
  // Puts the scene in the opposite state, so that the probe is false until the block acts. The
  // test relies on this both before entering and before leaving.
  std::function<void(FlowTest&)> reset;
  std::function<bool(FlowTest&)> probe;
  float settleSeconds = 0.0f;  // HUD fades take their time
};

std::vector<EntryCase> EntryCases() {
  // The probes that use this helper capture it by value, because they are kept in the returned
  // cases and run after this function has ended.
  auto camActive = [](const Ref<camera::VirtualCamera>& c) { return c->gameObject().activeSelf(); };
  // Starts the HUD cases from hidden groups. Their probes compare alpha with exactly 0 or 1, so a
  // fade has to be finished before they run, hence the 0.5 seconds of settling in those cases.
  auto hideHuds = [](FlowTest& t) { t.window->HideHudGroups(); };
  return {
      {"SetCharacterTurnPlayer", {{"type", "SetCharacterTurnActionSO"}, {"isPlayerTurn", true}},
       [](FlowTest& t) { t.game->SetIsPlayerTurn(false); }, [](FlowTest& t) { return t.game->IsPlayerTurn(); }},
      {"SetCharacterTurnEnemy", {{"type", "SetCharacterTurnActionSO"}, {"isPlayerTurn", false}},
       [](FlowTest& t) { t.game->SetIsPlayerTurn(true); }, [](FlowTest& t) { return !t.game->IsPlayerTurn(); }},
      {"GameplayCameraPlayer", {{"type", "SetGameplayVirtualCameraActiveSO"}, {"target", "Player"}},
       [](FlowTest& t) { t.game->DisplayWaitingCamera(); },
       [=](FlowTest& t) { return camActive(t.game->playerGameplayCamera) && !camActive(t.game->adversaryCamera); }},
      {"GameplayCameraEnemy", {{"type", "SetGameplayVirtualCameraActiveSO"}, {"target", "Enemy"}},
       [](FlowTest& t) { t.game->DisplayGameplayCamera(); },
       [=](FlowTest& t) { return camActive(t.game->adversaryCamera) && !camActive(t.game->playerGameplayCamera); }},
      {"SetupCamera", {{"type", "SetSetupVirtualCameraActiveSO"}},
       [](FlowTest& t) { t.game->DisplayGameplayCamera(); },
       [=](FlowTest& t) { return camActive(t.game->setupCamera) && t.game->selectPrizeByFinger->gameObject().activeSelf(); }},
      {"PlayerHud", {{"type", "DisplayGameplayHudSO"}, {"hudToShow", "PlayerHud"}}, hideHuds,
       [](FlowTest& t) { return t.HudAlpha(t.window->PlayerGameHud) == 1.0f && t.HudAlpha(t.window->EnemyGameHud) == 0.0f; }, 0.5f},
      {"EnemyHud", {{"type", "DisplayGameplayHudSO"}, {"hudToShow", "EnemyHud"}}, hideHuds,
       [](FlowTest& t) { return t.HudAlpha(t.window->PlayerGameHud) == 0.0f && t.HudAlpha(t.window->EnemyGameHud) == 1.0f; }, 0.5f},
      {"BothHuds", {{"type", "DisplayGameplayHudSO"}, {"hudToShow", "Both"}}, hideHuds,
       [](FlowTest& t) { return t.HudAlpha(t.window->PlayerGameHud) == 1.0f && t.HudAlpha(t.window->EnemyGameHud) == 1.0f; }, 0.5f},
      {"ArrowSelectableOn", {{"type", "SetArrowSelectableByFingerActiveActionSO"}, {"Active", true}},
       [](FlowTest& t) { t.game->SelectArrowByFinger->gameObject().SetActive(false); },
       [](FlowTest& t) { return t.game->SelectArrowByFinger->gameObject().activeSelf(); }},
      {"ArrowSelectableOff", {{"type", "SetArrowSelectableByFingerActiveActionSO"}, {"Active", false}},
       [](FlowTest& t) { t.game->SelectArrowByFinger->gameObject().SetActive(true); },
       [](FlowTest& t) { return !t.game->SelectArrowByFinger->gameObject().activeSelf(); }},
  };
}

class EntryActions : public FlowTest, public ::testing::WithParamInterface<EntryCase> {};

// Checks the effect after entering, undoes it, then leaves A. The final probe must be false: a
// block that also acted on leaving would bring the effect back.
TEST_P(EntryActions, ActOnEnteringAndLeaveTheStateAloneOnLeaving) {
  const EntryCase& c = GetParam();
  LoadWithGraph(AroundA({c.block}));
  c.reset(*this);
  // Lets the reset's own fade end first, so that it does not run into the one started by entering.
  StepSeconds(c.settleSeconds);
  EnterA();
  StepSeconds(c.settleSeconds);
  EXPECT_TRUE(c.probe(*this)) << "on entering";
  c.reset(*this);
  StepSeconds(c.settleSeconds);
  LeaveA();
  StepSeconds(c.settleSeconds);
  EXPECT_FALSE(c.probe(*this)) << "nothing on leaving";
}

INSTANTIATE_TEST_SUITE_P(Blocks, EntryActions, ::testing::ValuesIn(EntryCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlowTest, ReachingTheMarkersUnlocksThePlayersCanOnlyWhileTheStateIsActive) {
  LoadWithGraph(AroundA({{{"type", "OnReachMarkersUnlockThrowActionSO"}, {"Target", "Player"}}}));
  GameObject& selector = game->SelectArrowByFinger->gameObject();
  selector.SetActive(false);
  Markers();
  EXPECT_FALSE(selector.activeSelf()) << "not before the state";
  EnterA();
  // The listener count shows the block's subscription directly: 1 while A is active, 0 after
  // leaving, and 1 again on the second entry. A block that forgot to unsubscribe would reach 2
  // there.
  EXPECT_EQ(game->OnCharactersReachMarkers.GetRunTimeListenerCount(), 1u);
  Markers();
  EXPECT_TRUE(selector.activeSelf());
  // Switched off again, so that the check after leaving can tell a new unlock from the one just
  // seen.
  selector.SetActive(false);
  LeaveA();
  EXPECT_EQ(game->OnCharactersReachMarkers.GetRunTimeListenerCount(), 0u);
  Markers();
  EXPECT_FALSE(selector.activeSelf()) << "not after it";
  EnterA();
  EXPECT_EQ(game->OnCharactersReachMarkers.GetRunTimeListenerCount(), 1u) << "once again, not twice";
}

TEST_F(FlowTest, ReachingTheMarkersInTheEnemysStateStartsItsDelayedThrow) {
  LoadWithGraph(AroundA({{{"type", "OnReachMarkersUnlockThrowActionSO"}, {"Target", "Enemy"}}}));
  game->SetIsPlayerTurn(false);
  EnterA();
  Markers();
  // The two waits bracket the delay: no throw after 0.9 seconds, one after 1.1 in all.
  StepSeconds(0.9f);
  EXPECT_EQ(game->enemyThrowCount(), 0);
  StepSeconds(0.2f);
  EXPECT_EQ(game->enemyThrowCount(), 1);
  // The can is back before the state is left, so an absent second throw is not just due to the
  // first still being in progress.
  ASSERT_TRUE(WaitForReset());
  LeaveA();
  Markers();
  // Longer than the delay seen above, so a throw wrongly started by these arrivals would have
  // shown by now.
  StepSeconds(1.5f);
  EXPECT_EQ(game->enemyThrowCount(), 1);
}

// --- SpawnObjectAction ----------------------------------------------------------------

struct SpawnCase {
  const char* name;
  const char* moment;
  const char* executeTime;
  float timeToWait;
  int leaveAtFrame;                // -1: the state is not left
  std::vector<int> expectedFrames; // frames after entering at which a copy appears (+-2)
};

class SpawnObject : public FlowTest, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(SpawnObject, SpawnsWhenItsMomentAndWayOfWaitingSay) {
  const SpawnCase& c = GetParam();
  LoadWithGraph(AroundA({{{"type", "SpawnObjectActionSO"},
                          {"templateToSpawn", "templates/rewards_table.json"},
                          {"executionDescription", {{"moment", c.moment}, {"executeTime", c.executeTime}}},
                          {"timeToWait", c.timeToWait}}}));
  // The scene has two RewardsTable objects of its own, which are taken off so that the count
  // covers spawned copies alone.
  auto copies = [this] { return static_cast<int>(engine().FindObjectsOfType<RewardsTable>().size()) - 2; };
  std::vector<int> spawned;
  int seen = 0;
  // Runs 151 frames, about 2.5 seconds. The longest wait in the table is 30 frames, so a copy
  // spawned again by mistake has time to appear.
  for (int frame = 0; frame <= 150; ++frame) {
    // Dispatched before the step, so A is entered during frame 0 and the expected frames count
    // from there. A leaveAtFrame of -1 matches no frame, which keeps A active to the end.
    if (frame == 0) EventDispatchManager::Dispatch("enterA", nullptr);
    if (frame == c.leaveAtFrame) EventDispatchManager::Dispatch("leaveA", nullptr);
    engine().Step();
    if (frame == 0) {
      ASSERT_EQ(machine->currentStateName(), "A");
    }
    // Adds one entry per new copy, not per frame. Two copies spawned in the same frame give two
    // entries, and the size check below then fails.
    for (; seen < copies(); ++seen) spawned.push_back(frame);
  }
  ASSERT_EQ(spawned.size(), c.expectedFrames.size()) << ::testing::PrintToString(spawned);
  for (size_t i = 0; i < spawned.size(); ++i) EXPECT_NEAR(spawned[i], c.expectedFrames[i], 2) << i;
}

// Where the state is left, the wait counts from the moment that started it: leaving at frame 10
// with 0.25 seconds gives 10 + 15 = 25. A routine begun on entering still spawns at 30 although A
// is left at frame 5, while the countdown stops with the state. The countdown runs only when
// OnUpdate and Update are paired; either one with another partner spawns nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, SpawnObject,
    ::testing::Values(SpawnCase{"InstantOnEntering", "OnStateEnter", "Instant", 0.5f, -1, {0}},
                      SpawnCase{"InstantOnLeaving", "OnStateExit", "Instant", 0.5f, 10, {10}},
                      SpawnCase{"RoutineOutlivesTheState", "OnStateEnter", "Routine", 0.5f, 5, {30}},
                      SpawnCase{"RoutineOnLeaving", "OnStateExit", "Routine", 0.25f, 10, {25}},
                      SpawnCase{"AsyncWaitsOnTheGameClock", "OnStateEnter", "Async", 0.5f, -1, {30}},
                      SpawnCase{"AsyncWithoutWaitSpawnsAtOnce", "OnStateEnter", "Async", 0.0f, -1, {0}},
                      SpawnCase{"UpdateWayOnEnteringSpawnsNothing", "OnStateEnter", "Update", 0.5f, -1, {}},
                      SpawnCase{"CountdownWhileActiveSpawnsOnce", "OnUpdate", "Update", 0.5f, -1, {30}},
                      // One frame of wait lands the countdown on exactly 0: still one copy.
                      SpawnCase{"ACountdownLandingOnZeroSpawnsOnce", "OnUpdate", "Update", 1.0f / 60.0f, -1, {1}},
                      SpawnCase{"ANegativeWaitWaitsItsSize", "OnUpdate", "Update", -0.5f, -1, {30}},
                      SpawnCase{"CountdownStopsWhenTheStateIsLeft", "OnUpdate", "Update", 0.5f, 10, {}},
                      SpawnCase{"OnUpdateWithAnotherWaySpawnsNothing", "OnUpdate", "Instant", 0.5f, -1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlowTest, EnteringAgainRearmsTheCountdown) {
  LoadWithGraph(AroundA({{{"type", "SpawnObjectActionSO"},
                          {"templateToSpawn", "templates/rewards_table.json"},
                          {"executionDescription", {{"moment", "OnUpdate"}, {"executeTime", "Update"}}},
                          {"timeToWait", 0.25f}}}));
  auto copies = [this] { return engine().FindObjectsOfType<RewardsTable>().size() - 2; };
  EnterA();
  // One second is four times the wait, so a countdown that restarted by itself would have made
  // more than one copy by now.
  StepSeconds(1.0f);
  EXPECT_EQ(copies(), 1u);
  LeaveA();
  EnterA();
  StepSeconds(1.0f);
  // Two in all: one from each visit to A.
  EXPECT_EQ(copies(), 2u);
}

// --- conditions -----------------------------------------------------------------------

TEST_F(FlowTest, SetupConcludesOnceTheLevelsSlotsAreFilled) {
  // No initialState is given, so the machine starts in the first state listed, as the check for
  // Setup below confirms.
  LoadWithGraph(json::parse(R"({"type": "StateGraph", "states": [
    {"name": "Setup", "transitions": [{"to": "Play", "conditions": [{"type": "HasConcludedSetupConditionSO"}]}]},
    {"name": "Play"}]})"));
  Place(0, "duck");
  Place(1, "ball");
  // Two of three slots are filled; several steps give the condition the chance to pass too early.
  engine().StepFrames(5);
  EXPECT_EQ(machine->currentStateName(), "Setup");
  Place(2, "gem");
  engine().Step();
  EXPECT_EQ(machine->currentStateName(), "Play");
}

TEST_F(FlowTest, LeavingOnTheNextTurnFlagClearsItSoItDoesNotLeakIntoTheNextState) {
  // Both transitions wait on the same flag. If leaving Turn did not clear it, Check would pass its
  // own condition at once and the machine would fall back to Turn.
  LoadWithGraph(json::parse(R"({"type": "StateGraph", "states": [
    {"name": "Turn", "transitions": [{"to": "Check", "conditions": [{"type": "ShouldGoToNextTurnConditionSO"}]}]},
    {"name": "Check", "transitions": [{"to": "Turn", "conditions": [{"type": "ShouldGoToNextTurnConditionSO"}]}]}]})"));
  ASSERT_EQ(machine->currentStateName(), "Turn");
  engine().StepFrames(3);
  EXPECT_EQ(machine->currentStateName(), "Turn");
  game->SetShouldTransitionToNextTurn(true);
  engine().Step();
  EXPECT_EQ(machine->currentStateName(), "Check");
  EXPECT_FALSE(game->ShouldTransitionToNextTurn());
  engine().StepFrames(5);
  EXPECT_EQ(machine->currentStateName(), "Check") << "the flag did not carry over";
  // Raising the flag again must still work, which shows that it was cleared and not that the
  // second condition is dead.
  game->SetShouldTransitionToNextTurn(true);
  engine().Step();
  EXPECT_EQ(machine->currentStateName(), "Turn");
}

struct OutcomeConditionCase {
  const char* type;
  int ownEvent;  // index into the controller's events below
};

class OutcomeConditions : public FlowTest, public ::testing::WithParamInterface<OutcomeConditionCase> {};

// The condition sits on a state the machine never enters, so only the test asks it.
TEST_P(OutcomeConditions, CatchTheirOwnEventOnceAndAreTrueForOneEvaluation) {
  // Asks the condition directly. Asking uses up the caught event, so the order of the checks below
  // matters: a first true answer, then false, then false again even after the event is raised once
  // more.
  const OutcomeConditionCase& c = GetParam();
  json graph = json::parse(R"({"type": "StateGraph", "states": [
    {"name": "Idle"},
    {"name": "Unreached", "transitions": [{"to": "Idle", "conditions": [{"type": "?"}]}]}]})");
  graph["states"][1]["transitions"][0]["conditions"][0]["type"] = c.type;
  // Without the scene wiring, so that play ending does not also raise an outcome.
  LoadWithGraph(graph, {.wireEvaluateGameOver = false});
  fsm::StateCondition* condition = ConditionOf("Unreached");
  ASSERT_NE(condition, nullptr);
  // The order must match the ownEvent indexes in the table below: 0 for gameplay complete, 1 for
  // won, 2 for lost and 3 for tied.
  Event<>* events[] = {&game->onGameplayComplete, &game->onGameCompleteWon, &game->onGameOverLost, &game->onGameTied};
  for (int i = 0; i < 4; ++i) {
    if (i != c.ownEvent) events[i]->Invoke();
  }
  EXPECT_FALSE(condition->Statement()) << "the other outcomes are not its own";
  events[c.ownEvent]->Invoke();
  EXPECT_TRUE(condition->Statement());
  EXPECT_FALSE(condition->Statement()) << "true for one evaluation";
  events[c.ownEvent]->Invoke();
  EXPECT_FALSE(condition->Statement()) << "caught at most once per machine";
}

INSTANTIATE_TEST_SUITE_P(Table, OutcomeConditions,
                         ::testing::Values(OutcomeConditionCase{"OnGameplayCompleteConditionSO", 0},
                                           OutcomeConditionCase{"OnGameWonConditionSO", 1},
                                           OutcomeConditionCase{"OnGameLostEventListenConditionSO", 2},
                                           OutcomeConditionCase{"OnGameTiedEventListenConditionSO", 3}),
                         [](const auto& info) { return std::string(info.param.type); });

TEST_F(FlowTest, AnOutcomeRaisedWhileAnotherStateIsActiveIsRememberedUntilAsked) {
  LoadWithGraph(json::parse(R"({"type": "StateGraph", "states": [
    {"name": "Idle", "transitions": [{"to": "End", "conditions": [{"type": "ScriptEventListenConditionSO", "eventName": "go"}]}]},
    {"name": "End", "transitions": [{"to": "Won", "conditions": [{"type": "OnGameWonConditionSO"}]}]},
    {"name": "Won"}]})"));
  // Raised while Idle is active, though the condition that listens for it belongs to End. The ten
  // steps after it show that waiting does not lose it.
  game->onGameCompleteWon.Invoke();
  engine().StepFrames(10);
  Go("go");
  // The step inside Go takes just the one transition into End; the remembered win is acted on in
  // the next step.
  EXPECT_EQ(machine->currentStateName(), "End");
  engine().Step();
  EXPECT_EQ(machine->currentStateName(), "Won");
}

TEST_F(FlowTest, ANamedEventHoldsUntilItsStateIsEnteredOrLeftAgain) {
  LoadWithGraph(json::parse(R"({"type": "StateGraph", "states": [
    {"name": "Idle", "transitions": [{"to": "A", "conditions": [{"type": "ScriptEventListenConditionSO", "eventName": "x"}]}]},
    {"name": "A", "transitions": [{"to": "Idle", "conditions": [{"type": "ScriptEventListenConditionSO", "eventName": "y"}]}]}]})"));
  // Kept as a pointer, so that the condition can be asked at any point, also while its state is
  // not the active one.
  fsm::StateCondition* x = ConditionOf("Idle");
  ASSERT_NE(x, nullptr);
  EXPECT_FALSE(x->Statement());
  EventDispatchManager::Dispatch("x", &can->gameObject());  // any sender
  EXPECT_TRUE(x->Statement());
  EXPECT_TRUE(x->Statement()) << "no latch: it stays true";
  engine().Step();
  EXPECT_EQ(machine->currentStateName(), "A");
  EXPECT_FALSE(x->Statement()) << "cleared on leaving";
  // Idle is not active now, yet the event still sets its condition. That leaves a stale true for
  // the return to Idle to clear; otherwise the machine would go straight back to A.
  EventDispatchManager::Dispatch("x", nullptr);
  EXPECT_TRUE(x->Statement()) << "still listening";
  Go("y");
  EXPECT_EQ(machine->currentStateName(), "Idle");
  EXPECT_FALSE(x->Statement()) << "cleared on entering";
  // After both clearings a fresh event still works, so the condition was reset and not used up.
  Go("x");
  EXPECT_EQ(machine->currentStateName(), "A");
}

TEST_F(FlowTest, ABlockWithoutAControllerBesideItsMachineSaysSoAndDoesNothing) {
  LoadScene(R"({"objects": [{"name": "Lonely Machine", "components": [{"type": "StateMachine"}]}]})");
  std::string error;
  auto parsed = fsm::StateGraph::Parse(
      AroundA({{{"type", "SetCharacterTurnActionSO"}, {"isPlayerTurn", false}}}).dump(), kGraphPath, error);
  ASSERT_NE(parsed, nullptr) << error;
  // Taken before the move below. Moving the pointer passes on ownership but leaves the graph where
  // it is, so the reference stays valid for SetGraph.
  fsm::StateGraph& g = *parsed;
  Resources::AddAsset(kGraphPath, std::move(parsed));  // outlives the machine
  auto* lonely = engine().FindObjectOfType<fsm::StateMachine>();
  lonely->SetGraph(g);
  engine().Step();
  // The message is already there after the first step, before A is entered, so the block looks for
  // its controller when the machine starts and not when it first acts.
  EXPECT_TRUE(log().Contains("SetCharacterTurnAction: no CanThrowGameManager on the state machine's object 'Lonely Machine'"));
  EventDispatchManager::Dispatch("enterA", nullptr);
  engine().StepFrames(2);
  // The missing controller disables the block but not the graph: the machine still takes its
  // transition into A.
  EXPECT_EQ(lonely->currentStateName(), "A");
}

}  // namespace
}  // namespace cantoss::match_tests
