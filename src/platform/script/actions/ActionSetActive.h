#pragma once
// ActionSetActive: activates or deactivates a scene object (the list's target by default).
// A missing object is skipped.
#include "platform/script/Action.h"
#include "platform/script/Properties.h"
#include "platform/script/Targets.h"

namespace cantoss::script {

class ActionSetActive final : public Action {
 public:
  TargetGameObject object{TargetKind::Invoker};
  BoolProperty active{true};

  bool InstantExecute(GameObject* target, const ActionSequence& actions, int index) override;
};

}  // namespace cantoss::script
