/*
 * Switches an object on or off in one step. Both the object and the wanted state are resolved for
 * the list's target at run time, so the state can follow a variable.
 */
#include "platform/script/actions/ActionSetActive.h"

#include "platform/script/ScriptCodecs.h"

namespace cantoss::script {

bool ActionSetActive::InstantExecute(GameObject* target, const ActionSequence&, int) {
  if (GameObject* go = object.Get(target)) go->SetActive(active.Get(target));
  return true;
}

CANTOSS_TYPE(ActionSetActive) {
  t.Base<Action>();
  t.FullName("cantoss.script.ActionSetActive");
  t.Field("object", &ActionSetActive::object);
  t.Field("active", &ActionSetActive::active);
}

}  // namespace cantoss::script
