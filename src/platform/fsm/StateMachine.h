#pragma once
// StateMachine: runs a StateGraph on a scene object.
//
//   {"type": "StateMachine", "graph": "fsm/match.json"}
//
// - Built in Awake (or by SetGraph): every action and condition asset of the graph makes
//   its own runtime object for this machine (one per asset, however many states use it),
//   and each gets Awake(machine) — so blocks can take components from this machine's own
//   scene object, and conditions that listen to events do so before any state runs.
// - Start enters the initial state: its conditions' OnStateEnter, then its actions'.
// - Update, each frame: the current state's transitions are tested in order; a
//   transition holds when each of its conditions (in order, stopping at the first that
//   fails) gives the result it expects, and the first that holds is taken. Taking it runs
//   the old state's actions' OnStateExit, then its conditions' OnStateExit, then the new
//   state's conditions' OnStateEnter and actions' OnStateEnter. At most one transition is
//   taken per frame. Then the current state's actions get OnUpdate.
// - A condition's Statement() is asked at most once per frame; its answer is reused by
//   every transition that tests it in that frame.
// A machine without a (sound) graph logs an error once and does nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/fsm/StateGraph.h"

namespace cantoss::fsm {

class StateAction;
class StateCondition;

class StateMachine final : public Component {
 public:
  StateMachine();
  ~StateMachine() override;

  Ref<StateGraph> graph;
  // Logs each change of state.
  bool debug = false;

  // Builds the runtime from g (a machine made in code): at once, or, when called from one
  // of this machine's own hooks, at the start of its next Update. A machine rebuilt after
  // Start enters g's initial state on its next Update.
  void SetGraph(StateGraph& g);

  // -1 before the first state is entered (or without a graph).
  int currentState() const { return _current; }
  // "" when there is none.
  const std::string& currentStateName() const;

  // The runtime object this machine made from an asset (nullptr if the graph has none).
  StateAction* FindAction(const StateActionSO& origin) const;
  StateCondition* FindCondition(const StateConditionSO& origin) const;

 public:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  struct Transition {
    int to = -1;
    std::vector<std::pair<int, bool>> conditions;  // runtime condition index, expected result
  };
  struct State {
    std::vector<int> actions;     // runtime action indices
    std::vector<int> conditions;  // every condition its transitions use, once each
    std::vector<Transition> transitions;
  };

  void Build(const StateGraph& g);
  void UpdateStates();
  void Enter(int state);
  void Exit(int state);
  bool Evaluate(int condition);

  const StateGraph* _built = nullptr;
  std::vector<std::unique_ptr<StateAction>> _actions;
  std::vector<std::unique_ptr<StateCondition>> _conditions;
  std::vector<signed char> _answers;  // this frame's Statement() per condition; -1: not asked
  std::vector<State> _states;
  int _current = -1;
  uint32_t _generation = 0;  // bumped by every build
  bool _reported = false;
  bool _inHooks = false;
  bool _rebuildPending = false;
};

}  // namespace cantoss::fsm
