/*
 * Sends a named event in one step; the sender is resolved from the list's target just before the
 * dispatch, and the list goes on without waiting.
 */
#include "platform/script/actions/ActionDispatchEvent.h"

#include "platform/script/EventDispatchManager.h"
#include "platform/script/ScriptCodecs.h"

namespace cantoss::script {

bool ActionDispatchEvent::InstantExecute(GameObject* target, const ActionSequence&, int) {
  EventDispatchManager::Dispatch(eventName, sender.Get(target));
  return true;
}

// An empty name is reported by validation; InstantExecute does not test for it again.
std::string ActionDispatchEvent::Validate(int, int) const { return eventName.empty() ? "eventName: empty" : ""; }

CANTOSS_TYPE(ActionDispatchEvent) {
  t.Base<Action>();
  t.FullName("cantoss.script.ActionDispatchEvent");
  t.Field("eventName", &ActionDispatchEvent::eventName);
  t.Field("sender", &ActionDispatchEvent::sender);
}

}  // namespace cantoss::script
