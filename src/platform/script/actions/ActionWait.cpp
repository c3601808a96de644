/*
 * Holds the list for a time using only the routine step. The length is read once before the wait,
 * so a variable changed meanwhile does not alter it.
 */
#include "platform/script/actions/ActionWait.h"

#include "platform/script/ScriptCodecs.h"

namespace cantoss::script {

Routine ActionWait::Execute(Ref<GameObject> target, ActionSequence, int) {
  const float s = seconds.Get(target.get());
  if (realtime) {
    co_await WaitForSecondsRealtime(s);
  } else {
    co_await WaitForSeconds(s);
  }
}

CANTOSS_TYPE(ActionWait) {
  t.Base<Action>();
  t.FullName("cantoss.script.ActionWait");
  t.Field("seconds", &ActionWait::seconds);
  t.Field("realtime", &ActionWait::realtime);
}

}  // namespace cantoss::script
