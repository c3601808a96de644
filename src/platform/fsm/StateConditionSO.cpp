/*
 * Turns a condition asset into one machine's runtime condition, owned by the caller.
 */
#include "platform/fsm/StateConditionSO.h"

#include "platform/engine/Registration.h"

namespace cantoss::fsm {

std::unique_ptr<StateCondition> StateConditionSO::GetCondition(StateMachine& machine) const {
  std::unique_ptr<StateCondition> condition = CreateCondition();
  if (!condition) return nullptr;
  // Awake runs after this, so it can already use OriginSO().
  condition->_origin = this;
  condition->Awake(machine);
  return condition;
}

CANTOSS_TYPE(StateConditionSO) { t.FullName("cantoss.fsm.StateConditionSO"); }

}  // namespace cantoss::fsm
