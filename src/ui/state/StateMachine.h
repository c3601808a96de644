#pragma once
// StateMachine: a small code-first state machine, owned by the component that creates it.
// States are classes deriving from State (State.h), registered under their identifier; each
// state holds its own table of transitions; MakeTransition follows the current state's entry
// for a transition. An optional history stack (trackStates) lets RevertToPreviousState go
// back; a debug switch writes a log line for every step.
//
// Refusals are log lines and a false result, never exceptions; the texts start with
// "ERROR! StateMachine<Owner>." or "WARNING! StateMachine<Owner>.", debug lines with
// "StateMachine<Owner>.". A state change runs the old state's Exit, makes the new state
// current, then runs its Enter, so code run by Enter already sees the new state.
//
// The machine owns every state it was given for its whole life (a state removed or
// replaced stays alive, since the history may still name it). Main thread only; not to be
// confused with the engine's authored state graphs, fsm::StateMachine.
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "ui/state/State.h"
#include "ui/state/StateText.h"

namespace cantoss {

template <class TClassType, class TEnumState, class TEnumTransition>
class StateMachine {
 public:
  using StateType = State<TClassType, TEnumState, TEnumTransition>;

  // Registers a copy of each state asset (in order; one that is not a StateType is logged and
  // skipped), initialises it and builds its transitions, then enters initialState.
  StateMachine(TClassType* parent, const std::vector<Ref<DataAsset>>& states, TEnumState initialState, bool debug,
               bool trackStates)
      : m_Parent(parent), m_TrackStates(trackStates), m_Debug(debug), _owner(detail::ShortClassName(typeid(TClassType))) {
    if (m_TrackStates) m_StateStack.emplace();
    for (const Ref<DataAsset>& asset : states) {
      const DataAsset* source = asset.get();
      const auto* state = dynamic_cast<const StateType*>(source);
      if (state == nullptr) {
        detail::LogStateError(std::string("State ") + (source != nullptr ? detail::FullClassName(typeid(*source)) : "null") +
                              " is not subclass of " + detail::FullClassName(typeid(StateType)));
        continue;
      }
      std::unique_ptr<StateType> copy = state->MakeCopy();
      if (!copy) {
        detail::LogStateError("ERROR! StateMachine<" + _owner + ">: state " + detail::ShortClassName(typeid(*state)) +
                              " cannot be copied: its class is not registered.");
        continue;
      }
      StateType* added = copy.get();
      AddState(std::move(copy), true);
      added->Initialize(this, parent);
      added->BuildTransitions();
    }
    SetInitialState(initialState);
  }
  StateMachine(const StateMachine&) = delete;
  StateMachine& operator=(const StateMachine&) = delete;

  bool TrackStates() const { return m_TrackStates; }
  // Turning tracking on makes the history stack if there is none; turning it off keeps it.
  void SetTrackStates(bool track) {
    m_TrackStates = track;
    if (track && !m_StateStack) m_StateStack.emplace();
  }
  bool Debug() const { return m_Debug; }
  void SetDebug(bool debug) { m_Debug = debug; }

  StateType* CurrentState() const { return m_CurrentState; }
  // "" without a current state.
  std::string CurrentStateName() const { return m_CurrentState != nullptr ? Name(m_CurrentState) : std::string(); }

  void SetInitialState(TEnumState enumState) {
    if (m_DidSetInitialState) {
      detail::LogStateError(Prefix("ERROR! ") + "SetInitialState(" + Qualified(enumState) + "): initial state already set.");
      return;
    }
    ChangeState(enumState);
    m_DidSetInitialState = true;
  }
  void SetInitialState(StateType* state) {
    if (m_DidSetInitialState) {
      detail::LogStateError(Prefix("ERROR! ") + "SetInitialState(" + NameOrNull(state) + "): initial state already set.");
      return;
    }
    ChangeState(state);
    m_DidSetInitialState = true;
  }

  // True only when the state did change: a transition the current state does not map, or a
  // target that is not registered, changes nothing and answers false.
  bool MakeTransition(TEnumTransition enumTransition) {
    if (m_CurrentState == nullptr) {
      detail::LogStateError(Prefix("ERROR! ") + "MakeTransition(" + Qualified(enumTransition) +
                            "): current state is null. Did you forget to set the initial state?");
      return false;
    }
    const TEnumState target = m_CurrentState->GetTransitionState(enumTransition);
    if (target == m_CurrentState->StateID()) return false;
    return ChangeState(target);
  }

  // The machine takes the state over whatever the answer, so that nothing it was handed is
  // lost while a refused state may still be referred to.
  bool AddState(std::unique_ptr<StateType> newState, bool overwriteIfExists) {
    if (!newState) {
      detail::LogStateError(Prefix("ERROR! ") + "AddState(null, null, " + detail::FlagText(overwriteIfExists) +
                            "): called with null state.");
      return false;
    }
    StateType* state = newState.get();
    _owned.push_back(std::move(newState));
    const TEnumState id = state->StateID();
    // Built only for a line that is written: a machine is made on every scene load.
    auto call = [&] {
      return Prefix("") + "AddState(" + Qualified(id) + ", " + Name(state) + ", " + detail::FlagText(overwriteIfExists) + "): ";
    };
    if (overwriteIfExists) {
      if (m_Debug) detail::LogStateLine(call() + "state " + (m_StatesDictionary.contains(id) ? "overwritten." : "added."));
      m_StatesDictionary[id] = state;
      return true;
    }
    if (m_Debug) detail::LogStateLine(call() + "state added.");
    if (!m_StatesDictionary.emplace(id, state).second) {
      detail::LogStateError("ERROR! " + call() + "trying to add state that already exists.");
      return false;
    }
    return true;
  }

  bool RemoveState(TEnumState enumState, bool forceIfCurrent) {
    auto call = [&] { return "RemoveState(" + Qualified(enumState) + ", " + detail::FlagText(forceIfCurrent) + "): "; };
    auto it = m_StatesDictionary.find(enumState);
    if (it == m_StatesDictionary.end()) {
      detail::LogStateError(Prefix("ERROR! ") + call() + "trying to remove a state that does not exist.");
      return false;
    }
    StateType* state = it->second;
    if (state == m_CurrentState) {
      if (!forceIfCurrent) {
        detail::LogStateError(Prefix("ERROR! ") + call() + "trying to remove current state.");
        return false;
      }
      detail::LogStateWarning(Prefix("WARNING! ") + call() + "removing current state.");
    }
    if (m_TrackStates && m_StateStack && std::find(m_StateStack->begin(), m_StateStack->end(), state) != m_StateStack->end()) {
      detail::LogStateWarning(Prefix("WARNING! ") + call() + "removed state is in state stack.");
    }
    if (state == m_CurrentState) m_CurrentState = nullptr;  // left without Exit, as asked
    m_StatesDictionary.erase(it);
    return true;
  }

  void ClearCurrentState() {
    if (m_CurrentState != nullptr) m_CurrentState->Exit();
    m_CurrentState = nullptr;
  }

  void RevertToPreviousState() {
    if (!m_TrackStates) {
      detail::LogStateWarning(Prefix("WARNING! ") +
                              "RevertToPreviousState(): stack is not enabled. Please enable before calling this method.");
      return;
    }
    if (!m_StateStack->empty()) m_StateStack->pop_back();
    if (!m_StateStack->empty()) {
      StateType* previous = m_StateStack->back();
      if (m_Debug) detail::LogStateLine(Prefix("") + "RevertToPreviousState(): " + Name(previous));
      InternalChangeState(previous, false);
      return;
    }
    detail::LogStateWarning(Prefix("WARNING! ") + "RevertToPreviousState(): state stack is empty. Current state: " +
                            NameOrNull(m_CurrentState) + ".");
  }

  bool HasHistory() const { return m_StateStack && !m_StateStack->empty(); }
  void ClearHistory() {
    if (!m_TrackStates) {
      detail::LogStateWarning(Prefix("WARNING! ") + "ClearHistory(): stack is not enabled. No changes.");
      return;
    }
    m_StateStack->clear();
  }
  // The history, oldest first (the current state's entry last); empty without tracking.
  std::vector<StateType*> History() const { return m_StateStack ? *m_StateStack : std::vector<StateType*>{}; }

  // False without a current state and for an identifier that has no state.
  bool IsInState(TEnumState enumState) const {
    if (m_CurrentState == nullptr) return false;
    auto it = m_StatesDictionary.find(enumState);
    return it != m_StatesDictionary.end() && it->second == m_CurrentState;
  }
  // Exactly that class: a base class of the current state's class answers false.
  bool IsInState(const std::type_info& stateType) const {
    return m_CurrentState != nullptr && typeid(*m_CurrentState) == stateType;
  }
  template <class S>
  bool IsInState() const {
    return IsInState(typeid(S));
  }

  void UpdateFrame() {
    if (m_CurrentState != nullptr) m_CurrentState->UpdateFrame();
  }
  void UpdatePhysics() {
    if (m_CurrentState != nullptr) m_CurrentState->UpdatePhysics();
  }
  void OnTriggerEnter(physics3d::Collider& other) {
    if (m_CurrentState != nullptr) m_CurrentState->OnTriggerEnter(other);
  }
  void OnTriggerStay(physics3d::Collider& other) {
    if (m_CurrentState != nullptr) m_CurrentState->OnTriggerStay(other);
  }
  void OnTriggerExit(physics3d::Collider& other) {
    if (m_CurrentState != nullptr) m_CurrentState->OnTriggerExit(other);
  }
  void OnCollisionEnter(const physics3d::Collision& collision) {
    if (m_CurrentState != nullptr) m_CurrentState->OnCollisionEnter(collision);
  }
  void OnCollisionStay(const physics3d::Collision& collision) {
    if (m_CurrentState != nullptr) m_CurrentState->OnCollisionStay(collision);
  }
  void OnCollisionExit(const physics3d::Collision& collision) {
    if (m_CurrentState != nullptr) m_CurrentState->OnCollisionExit(collision);
  }

  // Exits the current state and forgets the owner and the states; the state objects stay
  // alive until the machine goes.
  void Destroy() {
    ClearCurrentState();
    if (m_TrackStates) ClearHistory();
    m_Parent = nullptr;
    m_StatesDictionary.clear();
  }

 private:
  bool ChangeState(TEnumState enumState) {
    auto it = m_StatesDictionary.find(enumState);
    if (it == m_StatesDictionary.end()) {
      detail::LogStateError(Prefix("ERROR! ") + "ChangeState(" + Qualified(enumState) + "): state not found in FSM.");
      return false;
    }
    if (it->second == m_CurrentState) {
      detail::LogStateError(Prefix("ERROR! ") + "ChangeState(" + Qualified(enumState) +
                            "): new state is the same as the current state.");
      return false;
    }
    InternalChangeState(it->second, true);
    return true;
  }
  bool ChangeState(StateType* state) {
    if (state == nullptr) {
      detail::LogStateError(Prefix("ERROR! ") + "ChangeState(null): called with null state.");
      return false;
    }
    if (state == m_CurrentState) {
      detail::LogStateError(Prefix("ERROR! ") + "ChangeState(" + Name(state) + "): new state is the same as the current state.");
      return false;
    }
    InternalChangeState(state, true);
    return true;
  }

  void InternalChangeState(StateType* newState, bool isNewState) {
    auto call = [&] { return Prefix("") + "InternalChangeState(" + Name(newState) + ")"; };
    if (m_Debug) detail::LogStateLine(call() + ".");
    if (m_CurrentState != nullptr) {
      if (m_Debug) detail::LogStateLine(call() + ": leaving current state " + Name(m_CurrentState) + ".");
      m_CurrentState->Exit();
    }
    m_CurrentState = newState;
    if (m_Debug) detail::LogStateLine(call() + ": entering new state " + Name(newState) + ".");
    newState->Enter();
    if (isNewState && m_TrackStates) m_StateStack->push_back(m_CurrentState);
  }

  std::string Prefix(const char* level) const { return std::string(level) + "StateMachine<" + _owner + ">."; }
  static std::string Name(const StateType* state) { return detail::ShortClassName(typeid(*state)); }
  static std::string NameOrNull(const StateType* state) { return state != nullptr ? Name(state) : std::string("null"); }
  template <class E>
  static std::string Qualified(E value) {
    return detail::EnumText(typeid(E), static_cast<int64_t>(value), true);
  }

  TClassType* m_Parent = nullptr;
  std::map<TEnumState, StateType*> m_StatesDictionary;
  StateType* m_CurrentState = nullptr;
  std::optional<std::vector<StateType*>> m_StateStack;
  bool m_DidSetInitialState = false;
  bool m_TrackStates = false;
  bool m_Debug = false;
  std::string _owner;
  std::vector<std::unique_ptr<StateType>> _owned;
};

}  // namespace cantoss
