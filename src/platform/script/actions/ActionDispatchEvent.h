#pragma once
// ActionDispatchEvent: dispatches a named event, with the sender the data names (the
// list's target by default).
#include <string>

#include "platform/script/Action.h"
#include "platform/script/Targets.h"

namespace cantoss::script {

class ActionDispatchEvent final : public Action {
 public:
  std::string eventName;
  TargetGameObject sender{TargetKind::Invoker};

  bool InstantExecute(GameObject* target, const ActionSequence& actions, int index) override;
  std::string Validate(int index, int count) const override;
};

}  // namespace cantoss::script
