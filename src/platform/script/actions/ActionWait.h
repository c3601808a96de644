#pragma once
// ActionWait: waits a number of seconds (a constant or a variable, read when the action
// starts) of scaled game time, or of real time when `realtime` is set; then the list goes on
// in the same frame.
#include "platform/script/Action.h"
#include "platform/script/Properties.h"

namespace cantoss::script {

class ActionWait final : public Action {
 public:
  NumberProperty seconds{1.0f};
  bool realtime = false;

  Routine Execute(Ref<GameObject> target, ActionSequence actions, int index) override;
};

}  // namespace cantoss::script
