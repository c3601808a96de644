#pragma once
// State: the base of each state of a StateMachine (StateMachine.h). A state is a data asset,
// so a designer authors its identifier in a file; the machine never runs the asset itself
// but a copy of it made for that machine, so one asset may serve many machines.
//
// A subclass fills its outgoing transitions in BuildTransitions, which the machine calls once
// right after Initialize. Enter and Exit run inside the machine's state change, Exit of the
// old state before Enter of the new one. Main thread only.
//
// Not the engine's state graphs (platform/fsm): those are authored graphs of actions and
// conditions; this one is a code-first machine whose states are classes.
#include <map>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Routine.h"
#include "platform/engine/TypeRegistry.h"
#include "ui/state/StateText.h"

namespace cantoss {

namespace physics3d {
class Collider;
struct Collision;
}  // namespace physics3d

template <class TClassType, class TEnumState, class TEnumTransition>
class StateMachine;

template <class TClassType, class TEnumState, class TEnumTransition>
class State : public DataAsset {
 public:
  using Machine = StateMachine<TClassType, TEnumState, TEnumTransition>;

  // Authored in the asset; the key under which the machine registers the state.
  TEnumState m_StateID{};

  virtual void Enter() = 0;
  virtual void UpdateFrame() = 0;
  virtual void UpdatePhysics() = 0;
  virtual void Exit() = 0;
  virtual void BuildTransitions() = 0;

  virtual void OnTriggerEnter(physics3d::Collider& /*other*/) {}
  virtual void OnTriggerStay(physics3d::Collider& /*other*/) {}
  virtual void OnTriggerExit(physics3d::Collider& /*other*/) {}
  virtual void OnCollisionEnter(const physics3d::Collision& /*collision*/) {}
  virtual void OnCollisionStay(const physics3d::Collision& /*collision*/) {}
  virtual void OnCollisionExit(const physics3d::Collision& /*collision*/) {}

  // Binds the state to its machine and owner and empties its transitions.
  void Initialize(Machine* fsm, TClassType* parent) {
    m_FSM = fsm;
    m_Parent = parent;
    m_TransitionDictionary.clear();
  }

  bool AddTransition(TEnumTransition enumTransition, TEnumState enumState, bool overwriteIfExists) {
    const bool debug = m_FSM != nullptr && m_FSM->Debug();
    auto call = [&] {
      return Bare(m_StateID) + " - State.AddTransition(" + Qualified(enumTransition) + ", " + Qualified(enumState) + ", " +
             detail::FlagText(overwriteIfExists) + "): ";
    };
    if (overwriteIfExists) {
      if (debug) {
        const bool present = m_TransitionDictionary.contains(enumTransition);
        detail::LogStateLine(call() + "transition " + (present ? "overwritten." : "added."));
      }
      m_TransitionDictionary[enumTransition] = enumState;
      return true;
    }
    if (debug) detail::LogStateLine(call() + "transition added.");
    if (!m_TransitionDictionary.emplace(enumTransition, enumState).second) {
      detail::LogStateError("ERROR! " + call() + "trying to add transition that already exists.");
      return false;
    }
    return true;
  }

  bool RemoveTransition(TEnumTransition enumTransition) {
    if (m_TransitionDictionary.erase(enumTransition) > 0) return true;
    detail::LogStateError("ERROR! " + Bare(m_StateID) + " State.RemoveTransition(" + Qualified(enumTransition) +
                          "): trying to remove a transition that does not exist.");
    return false;
  }

  // The state this transition leads to; the state's own identifier when it has none.
  TEnumState GetTransitionState(TEnumTransition enumTransition) const {
    auto it = m_TransitionDictionary.find(enumTransition);
    return it != m_TransitionDictionary.end() ? it->second : m_StateID;
  }

  Machine* FSM() const { return m_FSM; }
  TEnumState StateID() const { return m_StateID; }

  // A fresh state of the same class holding this one's authored fields, for one machine:
  // made through the type registry, so the class must be registered. nullptr otherwise.
  std::unique_ptr<State> MakeCopy() const {
    const TypeInfo* info = TypeRegistry::Get().Find(typeid(*this));
    if (info == nullptr || !info->createAsset) return nullptr;
    std::unique_ptr<Object> made = info->createAsset();
    auto* copy = dynamic_cast<State*>(made.get());
    if (copy == nullptr) return nullptr;
    made.release();
    std::unique_ptr<State> result(copy);
    result->SetName(name());
    result->CopyFrom(*this);
    return result;
  }

 protected:
  // Subclasses with authored fields of their own extend this and call it first.
  virtual void CopyFrom(const State& source) { m_StateID = source.m_StateID; }

  TClassType* Parent() const { return m_Parent; }
  GameObject& sceneObject() const { return m_Parent->gameObject(); }
  Transform& transform() const { return m_Parent->transform(); }

  bool MakeTransition(TEnumTransition transition) { return m_FSM != nullptr && m_FSM->MakeTransition(transition); }

  // Routines run on the owner component, so they stop with it.
  RoutineHandle StartRoutine(Routine routine) { return m_Parent->StartCoroutine(std::move(routine)); }
  void StopRoutine(RoutineHandle handle) { m_Parent->StopCoroutine(handle); }
  void StopAllRoutines() { m_Parent->StopAllCoroutines(); }

  template <class E>
  static std::string Qualified(E value) {
    return detail::EnumText(typeid(E), static_cast<int64_t>(value), true);
  }
  template <class E>
  static std::string Bare(E value) {
    return detail::EnumText(typeid(E), static_cast<int64_t>(value), false);
  }

 private:
  TClassType* m_Parent = nullptr;
  Machine* m_FSM = nullptr;
  std::map<TEnumTransition, TEnumState> m_TransitionDictionary;
};

}  // namespace cantoss

#include "ui/state/StateMachine.h"
