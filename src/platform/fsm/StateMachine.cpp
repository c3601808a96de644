#include "platform/fsm/StateMachine.h"

#include <algorithm>
#include <map>

#include "platform/engine/Registration.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/fsm/StateAction.h"
#include "platform/fsm/StateActionSO.h"
#include "platform/fsm/StateCondition.h"
#include "platform/fsm/StateConditionSO.h"

namespace cantoss::fsm {

namespace {
const std::string& Empty() {
  static const std::string empty;
  return empty;
}
}  // namespace

StateMachine::StateMachine() = default;
StateMachine::~StateMachine() = default;

void StateMachine::SetGraph(StateGraph& g) {
  graph = Ref<StateGraph>(&g);
  // From inside one of our own hooks the blocks on the call stack must outlive it: the
  // rebuild waits for the next Update.
  if (_inHooks) {
    _rebuildPending = true;
    return;
  }
  Build(g);
}

const std::string& StateMachine::currentStateName() const {
  if (_built == nullptr || _current < 0) return Empty();
  return _built->states.states[static_cast<size_t>(_current)].name;
}

StateAction* StateMachine::FindAction(const StateActionSO& origin) const {
  for (const auto& a : _actions) {
    if (a->OriginSO() == &origin) return a.get();
  }
  return nullptr;
}

StateCondition* StateMachine::FindCondition(const StateConditionSO& origin) const {
  for (const auto& c : _conditions) {
    if (c->OriginSO() == &origin) return c.get();
  }
  return nullptr;
}

void StateMachine::Build(const StateGraph& g) {
  _actions.clear();
  _conditions.clear();
  _states.clear();
  _current = -1;
  _built = &g;
  ++_generation;
  std::map<const StateActionSO*, int> actionIndex;
  std::map<const StateConditionSO*, int> conditionIndex;
  // Runtime objects are made in the order the graph names their assets, so their Awake
  // runs in that order too.
  auto actionOf = [&](const StateActionSO* asset) -> int {
    if (asset == nullptr) return -1;
    if (auto it = actionIndex.find(asset); it != actionIndex.end()) return it->second;
    std::unique_ptr<StateAction> made = asset->GetAction(*this);
    if (!made) return actionIndex[asset] = -1;
    _actions.push_back(std::move(made));
    return actionIndex[asset] = static_cast<int>(_actions.size()) - 1;
  };
  auto conditionOf = [&](const StateConditionSO* asset) -> int {
    if (asset == nullptr) return -1;
    if (auto it = conditionIndex.find(asset); it != conditionIndex.end()) return it->second;
    std::unique_ptr<StateCondition> made = asset->GetCondition(*this);
    if (!made) return conditionIndex[asset] = -1;
    _conditions.push_back(std::move(made));
    return conditionIndex[asset] = static_cast<int>(_conditions.size()) - 1;
  };
  for (const StateDefinition& def : g.states.states) {
    State state;
    for (const StateActionSO* a : def.actions) {
      const int i = actionOf(a);
      if (i >= 0) state.actions.push_back(i);
    }
    for (const TransitionDefinition& t : def.transitions) {
      Transition transition;
      transition.to = t.toState;
      for (const ConditionUsage& u : t.conditions) {
        const int i = conditionOf(u.condition);
        if (i < 0) continue;
        transition.conditions.emplace_back(i, u.expectedResult);
        if (std::find(state.conditions.begin(), state.conditions.end(), i) == state.conditions.end()) {
          state.conditions.push_back(i);
        }
      }
      state.transitions.push_back(std::move(transition));
    }
    _states.push_back(std::move(state));
  }
  _answers.assign(_conditions.size(), -1);
}

void StateMachine::Awake() {
  if (_built == nullptr && graph) Build(*graph);
}

void StateMachine::Start() {
  if (_built == nullptr || _current >= 0 || _states.empty()) return;
  _inHooks = true;
  Enter(_current = _built->initialStateIndex());
  _inHooks = false;
}

// The walks over a state's lists below read them in place, by index, and check the
// generation after every hook: were a hook to rebuild the machine, the old build's lists
// would be gone and the walk ends there. (SetGraph from inside our hooks waits for the next
// Update, so nothing changes under a walk today.) Nothing is copied: a frame allocates nothing.

void StateMachine::Enter(int state) {
  const auto s = static_cast<size_t>(state);
  const uint32_t generation = _generation;
  for (size_t i = 0; i < _states[s].conditions.size(); ++i) {
    _conditions[static_cast<size_t>(_states[s].conditions[i])]->OnStateEnter();
    if (_generation != generation) return;
  }
  for (size_t i = 0; i < _states[s].actions.size(); ++i) {
    _actions[static_cast<size_t>(_states[s].actions[i])]->OnStateEnter();
    if (_generation != generation) return;
  }
}

void StateMachine::Exit(int state) {
  const auto s = static_cast<size_t>(state);
  const uint32_t generation = _generation;
  for (size_t i = 0; i < _states[s].actions.size(); ++i) {
    _actions[static_cast<size_t>(_states[s].actions[i])]->OnStateExit();
    if (_generation != generation) return;
  }
  for (size_t i = 0; i < _states[s].conditions.size(); ++i) {
    _conditions[static_cast<size_t>(_states[s].conditions[i])]->OnStateExit();
    if (_generation != generation) return;
  }
}

bool StateMachine::Evaluate(int condition) {
  signed char& answer = _answers[static_cast<size_t>(condition)];
  if (answer < 0) answer = _conditions[static_cast<size_t>(condition)]->Statement() ? 1 : 0;
  return answer == 1;
}

void StateMachine::Update() {
  if (_rebuildPending) {
    _rebuildPending = false;
    if (graph) Build(*graph);
  }
  _inHooks = true;
  UpdateStates();
  _inHooks = false;
}

void StateMachine::UpdateStates() {
  // An unloaded graph reads empty: its blocks are gone, and the machine stops with them.
  if (_built != nullptr && graph.get() != _built) {
    _built = nullptr;
    _actions.clear();
    _conditions.clear();
    _states.clear();
    _current = -1;
  }
  if (_built == nullptr || _states.empty()) {
    if (!_reported) {
      _reported = true;
      Debug::LogError("StateMachine on '" + gameObject().name() + "' has no state graph to run" +
                      (graph ? " ('" + graph->assetPath() + "' has no states)" : std::string()));
    }
    return;
  }
  if (_current < 0) Enter(_current = _built->initialStateIndex());
  if (_current < 0) return;

  std::fill(_answers.begin(), _answers.end(), static_cast<signed char>(-1));
  // A hook that rebuilds the machine (SetGraph) ends this frame's work: it starts afresh.
  const uint32_t generation = _generation;
  const auto state = static_cast<size_t>(_current);
  for (size_t ti = 0; ti < _states[state].transitions.size(); ++ti) {
    bool holds = true;
    for (size_t ci = 0; ci < _states[state].transitions[ti].conditions.size(); ++ci) {
      const auto [condition, expected] = _states[state].transitions[ti].conditions[ci];
      holds = Evaluate(condition) == expected;
      if (_generation != generation) return;
      if (!holds) break;
    }
    const int to = _states[state].transitions[ti].to;
    if (!holds || to < 0) continue;
    const int from = _current;
    Exit(from);
    if (_generation != generation) return;
    _current = to;
    if (debug) {
      Debug::Log("StateMachine '" + gameObject().name() + "': " + _built->states.states[static_cast<size_t>(from)].name +
                 " -> " + currentStateName());
    }
    Enter(_current);
    if (_generation != generation) return;
    break;
  }
  if (_current < 0) return;
  const auto now = static_cast<size_t>(_current);
  for (size_t i = 0; i < _states[now].actions.size(); ++i) {
    _actions[static_cast<size_t>(_states[now].actions[i])]->OnUpdate();
    if (_generation != generation) return;
  }
}

CANTOSS_TYPE(StateMachine) {
  t.Base<Component>();
  t.FullName("cantoss.fsm.StateMachine");
  t.Field("graph", &StateMachine::graph);
  t.Field("debug", &StateMachine::debug);
}

}  // namespace cantoss::fsm
