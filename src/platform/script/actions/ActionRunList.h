#pragma once
// ActionRunList: runs another action list for a target (the list's own target by default):
// `list`, a list in the scene, or `listTemplate`, an object template holding one (a copy
// is made for the run and destroyed when the run finishes, or, when waited for, when it is
// stopped). With waitToFinish the list goes on once the other one has ended (finished or
// stopped); stopping this list then stops the other one too.
// Nothing set, or a list that is already running: the action does nothing.
#include "platform/engine/Resources.h"
#include "platform/script/Action.h"
#include "platform/script/Targets.h"

namespace cantoss::script {

class ActionList;

class ActionRunList final : public Action {
 public:
  Ref<ActionList> list;
  Ref<Template> listTemplate;
  bool waitToFinish = true;
  TargetGameObject target{TargetKind::Invoker};

  bool InstantExecute(GameObject* invoker, const ActionSequence& actions, int index) override;
  Routine Execute(Ref<GameObject> invoker, ActionSequence actions, int index) override;
  void Stop() override;

 private:
  Ref<ActionList> _running;
  Ref<GameObject> _copy;  // the template's copy made for the run
};

}  // namespace cantoss::script
