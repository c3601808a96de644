#pragma once
// StateGraph: a state machine's graph as authored data: states, each with its actions and
// its transitions; a transition names its target state and the conditions that must all
// give the result it expects; the first transition of the current state that holds wins.
//
//   {"type": "StateGraph", "initialState": "Setup", "states": [
//     {"name": "Setup",
//      "actions": [{"type": "SetSetupVirtualCameraActiveSO"}, "fsm/blocks/placement-on.json"],
//      "transitions": [
//        {"to": "PlayerTurn", "conditions": [{"type": "HasConcludedSetupConditionSO"}]},
//        {"to": "Setup", "conditions": [{"condition": "fsm/blocks/x.json", "expected": false}]}]},
//     ...]}
//
// A block (action or condition) is written inline, as a data asset of a registered type
// derived from StateActionSO / StateConditionSO with its settings, or as the path of such an
// asset file under assets/ (shared by every graph naming it). A condition written on its own
// is expected to be true. initialState defaults to the first state.
//
// The reader refuses, naming the file and the entry: no states, a state without a name or
// named twice, an unknown block type, a block of the wrong kind, a transition to a state
// the graph does not have, an unknown initial state, and unknown members.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Resources.h"

namespace cantoss::fsm {

class StateActionSO;
class StateConditionSO;
class StateGraph;

struct ConditionUsage {
  const StateConditionSO* condition = nullptr;
  bool expectedResult = true;
};

struct TransitionDefinition {
  std::string to;
  int toState = -1;  // index into the graph's states
  std::vector<ConditionUsage> conditions;
};

struct StateDefinition {
  std::string name;
  std::vector<const StateActionSO*> actions;
  std::vector<TransitionDefinition> transitions;
};

// The "states" field: the states and the inline blocks they own.
class StateList {
 public:
  explicit StateList(StateGraph* graph) : graph(graph) {}
  StateGraph* graph;
  std::vector<StateDefinition> states;
  std::vector<std::unique_ptr<DataAsset>> ownedBlocks;
};

class StateGraph : public DataAsset {
 public:
  StateGraph() : states(this) {}

  std::string initialState;
  StateList states;

  // Index of the state named name, or -1.
  int FindState(std::string_view name) const;
  // Index of the state a machine starts in.
  int initialStateIndex() const;

  // Reads a graph from JSON text, as a file at fileName would be read; nullptr and the
  // reason in error (naming fileName and the entry) when it is not sound.
  static std::unique_ptr<StateGraph> Parse(std::string_view text, const std::string& fileName, std::string& error);
};

}  // namespace cantoss::fsm
