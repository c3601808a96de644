// A state machine running a graph: the order of its hooks, latching conditions, the
// once-per-frame answer of a condition, and one runtime per machine.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "TestBlocks.h"
#include "platform/engine/Application.h"
#include "platform/fsm/StateAction.h"
#include "platform/fsm/StateCondition.h"
#include "platform/fsm/StateMachine.h"
#include "support/EngineFixture.h"

namespace cantoss::fsm {
namespace {

namespace fs = std::filesystem;
using testing::Flags;
using testing::TakeJournal;
using Lines = std::vector<std::string>;

// Three states; B leaves only while "blocked" is false and "toC" is true; C goes back to A
// on the latched outcome.
constexpr const char* kGraph = R"({"type": "StateGraph", "initialState": "A", "states": [
  {"name": "A", "actions": [{"type": "RecordActionSO", "label": "a"}],
   "transitions": [{"to": "B", "conditions": [{"type": "FlagConditionSO", "flag": "toB"}]}]},
  {"name": "B", "actions": [{"type": "RecordActionSO", "label": "b"}],
   "transitions": [{"to": "C", "conditions": [
     {"condition": {"type": "FlagConditionSO", "flag": "blocked"}, "expected": false},
     {"type": "FlagConditionSO", "flag": "toC"}]}]},
  {"name": "C", "actions": [{"type": "RecordActionSO", "label": "c"}],
   "transitions": [{"to": "A", "conditions": [{"type": "LatchConditionSO"}]}]}]})";

class StateMachineTest : public cantoss::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    TakeJournal();
    Flags().clear();
    testing::Outcome().RemoveAllListeners();
  }
  std::unique_ptr<StateGraph> Parse(const std::string& json) {
    std::string error;
    auto g = StateGraph::Parse(json, "fsm/test.json", error);
    EXPECT_NE(g, nullptr) << error;
    return g;
  }
  StateMachine& MakeMachine(StateGraph& g, const std::string& name = "Match") {
    GameObject& go = GameObject::Create(name);
    auto& machine = go.AddComponent<StateMachine>();
    machine.SetGraph(g);
    return machine;
  }
};

TEST_F(StateMachineTest, HooksRunInOrderAcrossThreeStates) {
  auto graph = Parse(kGraph);
  StateMachine& machine = MakeMachine(*graph);
  // Built at once: every block awake before any state runs.
  EXPECT_EQ(TakeJournal(), (Lines{"a.awake on Match", "b.awake on Match", "c.awake on Match"}));
  EXPECT_EQ(machine.currentState(), -1);

  engine().Step();  // Start enters A (conditions first), Update tests and updates
  EXPECT_EQ(TakeJournal(), (Lines{"toB?.enter", "a.enter", "a.update"}));
  EXPECT_EQ(machine.currentStateName(), "A");

  Flags()["toB"] = true;
  engine().Step();
  EXPECT_EQ(TakeJournal(), (Lines{"a.exit", "toB?.exit", "blocked?.enter", "toC?.enter", "b.enter", "b.update"}));

  Flags()["toC"] = true;
  Flags()["blocked"] = true;  // expected false: holds the transition
  engine().Step();
  EXPECT_EQ(TakeJournal(), (Lines{"b.update"}));
  Flags()["blocked"] = false;
  engine().Step();
  EXPECT_EQ(TakeJournal(), (Lines{"b.exit", "blocked?.exit", "toC?.exit", "c.enter", "c.update"}));
  EXPECT_EQ(machine.currentStateName(), "C");

  // At most one transition a frame, even though A would leave at once.
  testing::Outcome().Invoke();
  engine().Step();
  EXPECT_EQ(TakeJournal(), (Lines{"c.exit", "toB?.enter", "a.enter", "a.update"}));
  engine().Step();
  EXPECT_EQ(machine.currentStateName(), "B");
}

TEST_F(StateMachineTest, ALatchCatchesItsEventWhateverTheStateAndIsTrueForOneEvaluation) {
  auto graph = Parse(kGraph);
  StateMachine& machine = MakeMachine(*graph);
  engine().Step();
  // The outcome comes while A is current: C's latch, built with the machine, remembers it.
  testing::Outcome().Invoke();
  Flags()["toB"] = true;
  Flags()["toC"] = true;
  engine().StepFrames(2);
  EXPECT_EQ(machine.currentStateName(), "C");
  engine().Step();  // first evaluation: true
  EXPECT_EQ(machine.currentStateName(), "A");
  engine().StepFrames(2);
  EXPECT_EQ(machine.currentStateName(), "C");
  // The latch caught the event once and left it: a second outcome is not heard.
  testing::Outcome().Invoke();
  engine().StepFrames(5);
  EXPECT_EQ(machine.currentStateName(), "C");

  // Asked directly: true once after its event, then false.
  auto single = Parse(R"({"type": "StateGraph", "states": [{"name": "S", "transitions": [
    {"to": "S", "conditions": [{"type": "LatchConditionSO"}]}]}]})");
  StateMachine& other = MakeMachine(*single, "Other");
  const auto* latchAsset = single->states.states[0].transitions[0].conditions[0].condition;
  StateCondition* latch = other.FindCondition(*latchAsset);
  ASSERT_NE(latch, nullptr);
  testing::Outcome().Invoke();
  EXPECT_TRUE(latch->Statement());
  EXPECT_FALSE(latch->Statement());
}

TEST_F(StateMachineTest, AConditionIsAskedOncePerFrameAndOnlyWhileItsTransitionCanHold) {
  const fs::path assets = fs::path(dataDir().path()) / "assets";
  fs::create_directories(assets / "fsm");
  std::ofstream(assets / "fsm/shared.json") << R"({"type": "FlagConditionSO", "flag": "shared"})";
  Application::SetAssetsPath(assets.string());
  // The same condition asset, as a file, in two transitions: one runtime object.
  auto graph = Parse(R"({"type": "StateGraph", "states": [
    {"name": "S", "transitions": [
      {"to": "T", "conditions": ["fsm/shared.json", {"type": "FlagConditionSO", "flag": "never"}]},
      {"to": "T", "conditions": [{"type": "FlagConditionSO", "flag": "off"}, {"type": "FlagConditionSO", "flag": "skipped"}]},
      {"to": "T", "conditions": ["fsm/shared.json", {"type": "FlagConditionSO", "flag": "last"}]}]},
    {"name": "T"}]})");
  ASSERT_NE(graph, nullptr);
  Flags()["shared"] = true;
  MakeMachine(*graph);
  engine().StepFrames(3);
  EXPECT_EQ(testing::StatementCount("shared"), 3);  // two transitions, one answer a frame
  EXPECT_EQ(testing::StatementCount("never"), 3);
  EXPECT_EQ(testing::StatementCount("off"), 3);
  EXPECT_EQ(testing::StatementCount("skipped"), 0);  // after a failed condition, not asked
  EXPECT_EQ(testing::StatementCount("last"), 3);
}

TEST_F(StateMachineTest, EachMachineMakesItsOwnRuntimeFromTheSameAssets) {
  auto graph = Parse(kGraph);
  StateMachine& one = MakeMachine(*graph, "One");
  StateMachine& two = MakeMachine(*graph, "Two");
  const StateActionSO* asset = graph->states.states[0].actions[0];
  StateAction* a1 = one.FindAction(*asset);
  StateAction* a2 = two.FindAction(*asset);
  ASSERT_NE(a1, nullptr);
  ASSERT_NE(a2, nullptr);
  EXPECT_NE(a1, a2);
  EXPECT_EQ(a1->OriginSO(), asset);
  EXPECT_EQ(a2->OriginSO(), asset);
  Flags()["toB"] = true;
  engine().StepFrames(2);
  EXPECT_EQ(one.currentStateName(), "B");
  EXPECT_EQ(two.currentStateName(), "B");
}

TEST_F(StateMachineTest, AMachineInASceneLoadsItsGraphFile) {
  const fs::path assets = fs::path(dataDir().path()) / "assets";
  fs::create_directories(assets / "fsm");
  std::ofstream(assets / "fsm/match.json") << kGraph;
  std::ofstream(assets / "fsm/broken.json") << R"({"type": "StateGraph", "states": [
    {"name": "A", "transitions": [{"to": "Nowhere"}]}]})";
  Application::SetAssetsPath(assets.string());
  LoadScene(R"({"objects": [{"name": "Match", "components": [{"type": "StateMachine", "graph": "fsm/match.json"}]}]})");
  engine().Step();
  EXPECT_EQ(engine().Find("Match")->GetComponent<StateMachine>()->currentStateName(), "A");

  const std::string error = engine().LoadSceneFromJson(
      R"({"objects": [{"name": "M", "components": [{"type": "StateMachine", "graph": "fsm/broken.json"}]}]})", "scenes/m.json");
  EXPECT_NE(error.find("fsm/broken.json: states: [0] \"A\" > transitions[0]: no state named \"Nowhere\""), std::string::npos)
      << error;
}

}  // namespace
}  // namespace cantoss::fsm
