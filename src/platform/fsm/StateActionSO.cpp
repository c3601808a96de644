/*
 * Turns an action asset into one machine's runtime action, owned by the caller.
 */
#include "platform/fsm/StateActionSO.h"

#include "platform/engine/Registration.h"

namespace cantoss::fsm {

std::unique_ptr<StateAction> StateActionSO::GetAction(StateMachine& machine) const {
  std::unique_ptr<StateAction> action = CreateAction();
  if (!action) return nullptr;
  // Set before Awake, which may already read OriginSO().
  action->_origin = this;
  action->Awake(machine);
  return action;
}

CANTOSS_TYPE(StateActionSO) { t.FullName("cantoss.fsm.StateActionSO"); }

}  // namespace cantoss::fsm
