/*
 * Runs a list from the scene or one made from a template, the scene list winning when both are
 * set. InstantExecute starts it and keeps it in _running, with a template's copy in _copy; Execute
 * waits for it to end, and both Execute and Stop clean up the copy.
 */
#include "platform/script/actions/ActionRunList.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/script/ActionList.h"
#include "platform/script/ScriptCodecs.h"

namespace cantoss::script {

bool ActionRunList::InstantExecute(GameObject* invoker, const ActionSequence&, int) {
  _running.reset();
  _copy.reset();
  GameObject* forWhom = target.Get(invoker);
  if (ActionList* other = list.get()) {
    // A refused start leaves _running empty, so a later Stop cannot end a run that somebody else
    // began.
    if (!other->Execute(forWhom)) return true;
    _running = Ref<ActionList>(other);
    return !waitToFinish;
  }
  if (!listTemplate) return true;
  GameObject* copy = Instantiate(*listTemplate);
  if (copy == nullptr) return true;
  ActionList* other = copy->GetComponentInChildren<ActionList>();
  Ref<GameObject> made(copy);
  // The callback destroys the copy when its list finishes, which also covers runs nobody waits
  // for. It tests the reference because the copy may be gone by then.
  if (other == nullptr || !other->Execute(forWhom, [made] {
        if (made) Destroy(made.get());
      })) {
    if (other == nullptr) Debug::LogError("Action list template '" + listTemplate->path() + "' holds no ActionList");
    Destroy(copy);
    return true;
  }
  _running = Ref<ActionList>(other);
  _copy = made;
  return !waitToFinish;
}

Routine ActionRunList::Execute(Ref<GameObject>, ActionSequence, int) {
  Ref<ActionList> running = _running;
  co_await WaitUntil([running] { return !running || !running->isRunning(); });
  // A copy that still exists here, as after its list was stopped, is destroyed now.
  if (_copy) Destroy(_copy.get());
  _running.reset();
  _copy.reset();
}

void ActionRunList::Stop() {
  if (ActionList* other = _running.get()) other->Stop();
  if (_copy) Destroy(_copy.get());
  _running.reset();
  _copy.reset();
}

CANTOSS_TYPE(ActionRunList) {
  t.Base<Action>();
  t.FullName("cantoss.script.ActionRunList");
  t.Field("list", &ActionRunList::list);
  t.Field("listTemplate", &ActionRunList::listTemplate);
  t.Field("waitToFinish", &ActionRunList::waitToFinish);
  t.Field("target", &ActionRunList::target);
}

}  // namespace cantoss::script
