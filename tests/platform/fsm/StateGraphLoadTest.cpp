// Malformed state graphs are refused, naming the file and the entry.
#include <gtest/gtest.h>

#include <string>

#include "TestBlocks.h"
#include "platform/fsm/StateGraph.h"
#include "support/EngineFixture.h"

namespace cantoss::fsm {
namespace {

class StateGraphLoadTest : public cantoss::testing::EngineTest {};

// Feeds one broken graph after another to Parse and checks that it gives no graph and a message
// leading to the fault. For "a missing state", the second state B points to Z, which is not in the
// list, so the message must contain: states: [1] "B" > transitions[0]: no state named "Z".
TEST_F(StateGraphLoadTest, EachFaultIsReportedWithItsPlace) {
  struct Case {
    const char* fault;
    const char* json;
    // Looked for anywhere in the message, so a case may give only the tail of the place, such as
    // "actions[0]: ...", and leave out the state before it.
    const char* mentions;  // after "fsm/bad.json: "
  };
  // The block types come from TestBlocks, which registers them by name. Some cases rely on a type
  // that is known but out of place, such as LatchConditionSO among the actions. The misspelt
  // "lable" is the fault under test, so correcting it would make that graph valid.
  const Case cases[] = {
      {"an unknown action type", R"({"type": "StateGraph", "states": [{"name": "A", "actions": [{"type": "Nope"}]}]})",
       R"(states: [0] "A" > actions[0]: unknown block type "Nope")"},
      {"a condition among the actions",
       R"({"type": "StateGraph", "states": [{"name": "A", "actions": [{"type": "LatchConditionSO"}]}]})",
       R"(states: [0] "A" > actions[0]: "LatchConditionSO" is not an action)"},
      {"an action among the conditions",
       R"({"type": "StateGraph", "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"type": "RecordActionSO"}]}]}]})",
       R"(states: [0] "A" > transitions[0]: conditions[0]: "RecordActionSO" is not a condition)"},
      {"a missing state", R"({"type": "StateGraph", "states": [{"name": "A"}, {"name": "B", "transitions": [{"to": "Z"}]}]})",
       R"(states: [1] "B" > transitions[0]: no state named "Z")"},
      {"a state named twice", R"({"type": "StateGraph", "states": [{"name": "A"}, {"name": "A"}]})",
       R"(states: [1]: a second state named "A")"},
      {"a state without a name", R"({"type": "StateGraph", "states": [{"actions": []}]})",
       R"(states: [0] a state needs a "name")"},
      {"an unknown initial state", R"({"type": "StateGraph", "initialState": "Q", "states": [{"name": "A"}]})",
       R"(states: initialState: no state named "Q")"},
      {"no states", R"({"type": "StateGraph", "states": []})", "states: a state graph needs a list of at least one state"},
      {"no states at all", R"({"type": "StateGraph"})", "a state graph needs a list of at least one state"},
      {"an unknown member", R"({"type": "StateGraph", "states": [{"name": "A", "exits": []}]})",
       R"(states: [0] unknown member "exits")"},
      {"an unknown block setting",
       R"({"type": "StateGraph", "states": [{"name": "A", "actions": [{"type": "RecordActionSO", "lable": "x"}]}]})",
       R"(actions[0]: RecordActionSO: unknown field "lable")"},
      {"a block setting of the wrong type",
       R"({"type": "StateGraph", "states": [{"name": "A", "actions": [{"type": "RecordActionSO", "label": 3}]}]})",
       R"(actions[0]: RecordActionSO > label: expected a string)"},
      {"a transition without a target", R"({"type": "StateGraph", "states": [{"name": "A", "transitions": [{}]}]})",
       R"(transitions[0]: a transition needs "to")"},
      {"a missing block file",
       R"({"type": "StateGraph", "states": [{"name": "A", "actions": ["fsm/none.json"]}]})", R"(actions[0]: )"},
      {"an abstract block", R"({"type": "StateGraph", "states": [{"name": "A", "actions": [{"type": "StateActionSO"}]}]})",
       R"(actions[0]: "StateActionSO" cannot be made)"},
      {"not JSON", R"({"type": "StateGraph", )", "not valid JSON"},
      {"not a graph", R"({"type": "LevelsData"})", "a state graph is"},
      {"an unknown graph field", R"({"type": "StateGraph", "states": [{"name": "A"}], "start": "A"})",
       R"(unknown field "start")"},
  };
  for (const Case& c : cases) {
    // Adds the fault's name to any failure below, since all cases share the same three checks.
    SCOPED_TRACE(c.fault);
    // Fresh for each case, so a message from an earlier one cannot satisfy the checks.
    std::string error;
    EXPECT_EQ(StateGraph::Parse(c.json, "fsm/bad.json", error), nullptr);
    // With a start position of 0, rfind can match only at the beginning, so this asks whether the
    // message starts with the file name.
    EXPECT_EQ(error.rfind("fsm/bad.json", 0), 0u) << error;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

TEST_F(StateGraphLoadTest, ASoundGraphKeepsItsBlocksAndTargets) {
  std::string error;
  // The initial state is deliberately the second in the list, so an index of 1 cannot be mistaken
  // for a default of 0. The condition is given in its longer form, wrapped in an object with
  // "expected", where a bare block would leave that out.
  auto g = StateGraph::Parse(R"({"type": "StateGraph", "initialState": "B", "states": [
    {"name": "A", "actions": [{"type": "RecordActionSO", "label": "x", "noteUpdates": false}]},
    {"name": "B", "transitions": [{"to": "A", "conditions": [
      {"condition": {"type": "FlagConditionSO", "flag": "f"}, "expected": false}]}]}]})",
                             "fsm/good.json", error);
  // Stops the test here on failure, because the lines below dereference the graph.
  ASSERT_NE(g, nullptr) << error;
  EXPECT_EQ(g->initialStateIndex(), 1);
  // A reference into the graph, valid only as long as g is alive.
  const auto& b = g->states.states[1];
  ASSERT_EQ(b.transitions.size(), 1u);
  // Targets are kept as indexes into the state list, not as names: "A" is entry 0.
  EXPECT_EQ(b.transitions[0].toState, 0);
  EXPECT_FALSE(b.transitions[0].conditions[0].expectedResult);
  // The graph holds actions by their base type. The cast gives null if another type was made, and
  // the assertion below stops the test before it is used.
  auto* action = dynamic_cast<const testing::RecordActionSO*>(g->states.states[0].actions[0]);
  ASSERT_NE(action, nullptr);
  // Both values differ from the block's defaults, "?" and true, so they can only have come from
  // the JSON.
  EXPECT_EQ(action->label, "x");
  EXPECT_FALSE(action->noteUpdates);
}

}  // namespace
}  // namespace cantoss::fsm
