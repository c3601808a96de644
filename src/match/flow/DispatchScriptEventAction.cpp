/*
 * Copies an event name and a moment from the asset into an action that sends that event when its
 * state is entered or left; any other moment sends nothing.
 */
#include "match/flow/DispatchScriptEventAction.h"

#include "platform/engine/Registration.h"
#include "platform/fsm/StateMachine.h"
#include "platform/script/EventDispatchManager.h"

namespace cantoss {

std::unique_ptr<fsm::StateAction> DispatchScriptEventActionSO::CreateAction() const {
  auto action = std::make_unique<DispatchScriptEventAction>();
  action->_eventName = eventToDispatch;
  action->_moment = whenToRun;
  return action;
}

// Must run before the first dispatch, since it is what sets the sender; the Ref is resolved again
// at every dispatch.
void DispatchScriptEventAction::Awake(fsm::StateMachine& machine) { _dispatcher = &machine.gameObject(); }

void DispatchScriptEventAction::OnStateEnter() {
  if (_moment == fsm::Moment::OnStateEnter) Dispatch();
}

void DispatchScriptEventAction::OnStateExit() {
  if (_moment == fsm::Moment::OnStateExit) Dispatch();
}

void DispatchScriptEventAction::Dispatch() { script::EventDispatchManager::Dispatch(_eventName, _dispatcher.get()); }

CANTOSS_TYPE(DispatchScriptEventActionSO) {
  t.Base<fsm::StateActionSO>();
  t.Field("eventToDispatch", &DispatchScriptEventActionSO::eventToDispatch);
  t.Field("whenToRun", &DispatchScriptEventActionSO::whenToRun);
}

}  // namespace cantoss
