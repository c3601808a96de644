#include "match/flow/ScriptEventListenCondition.h"

#include "platform/engine/Registration.h"
#include "platform/script/EventDispatchManager.h"

namespace cantoss {

std::unique_ptr<fsm::StateCondition> ScriptEventListenConditionSO::CreateCondition() const {
  auto condition = std::make_unique<ScriptEventListenCondition>();
  condition->_eventName = eventName;
  return condition;
}

// Never unsubscribed: the dispatcher skips and drops the listener once this object is gone
// with its machine.
void ScriptEventListenCondition::Awake(fsm::StateMachine& /*machine*/) {
  script::EventDispatchManager::Subscribe(_eventName, this, &ScriptEventListenCondition::OnEventDispatched);
}

void ScriptEventListenCondition::OnEventDispatched(GameObject* /*sender*/) { _success = true; }

CANTOSS_TYPE(ScriptEventListenConditionSO) {
  t.Base<fsm::StateConditionSO>();
  t.Field("eventName", &ScriptEventListenConditionSO::eventName);
}

}  // namespace cantoss
