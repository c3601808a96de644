#pragma once
// StateAction: the runtime object of one action asset (StateActionSO) in one state machine.
// Each machine makes its own from the asset when it is built, so blocks may keep per-match
// state and take components from the machine's own scene object in Awake.
//
// Hooks, all in the machine's Update (the per-frame phase):
//   Awake        once, when the machine is built (before any state runs)
//   OnStateEnter each time a state holding this action is entered
//   OnUpdate     each frame while such a state is the current one, after the transitions
//   OnStateExit  each time such a state is left
// An action used by several states of one machine is one object, told of each of them.
// It is an Object so that events and the named-event dispatcher skip it once the machine
// (and with it the action) is gone.
#include "platform/engine/Object.h"

namespace cantoss::fsm {

class StateMachine;
class StateActionSO;

class StateAction : public Object {
 public:
  // The asset this object was made from.
  const StateActionSO* OriginSO() const { return _origin; }

  virtual void Awake(StateMachine& /*stateMachine*/) {}
  virtual void OnStateEnter() {}
  virtual void OnUpdate() {}
  virtual void OnStateExit() {}

 private:
  friend class StateActionSO;
  const StateActionSO* _origin = nullptr;
};

}  // namespace cantoss::fsm
