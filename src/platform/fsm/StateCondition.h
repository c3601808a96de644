#pragma once
// StateCondition: the runtime object of one condition asset (StateConditionSO) in one state
// machine; a transition holds when each of its conditions' Statement() gives the result
// the graph expects of it.
//
// Hooks, in the machine's Update:
//   Awake        once, when the machine is built (before any state runs)
//   Statement    when a transition of the current state is tested: at most once per frame
//                (the machine keeps the answer for the rest of the frame), and only while
//                the conditions before it in its transition held
//   OnStateEnter / OnStateExit  when a state with a transition using it is entered / left
// A condition used by several transitions of one machine is one object.
#include "platform/engine/Object.h"

namespace cantoss::fsm {

class StateMachine;
class StateConditionSO;

class StateCondition : public Object {
 public:
  const StateConditionSO* OriginSO() const { return _origin; }
  const StateConditionSO* Origin() const { return _origin; }

  virtual void Awake(StateMachine& /*stateMachine*/) {}
  virtual bool Statement() = 0;
  virtual void OnStateEnter() {}
  virtual void OnStateExit() {}

 private:
  friend class StateConditionSO;
  const StateConditionSO* _origin = nullptr;
};

}  // namespace cantoss::fsm
