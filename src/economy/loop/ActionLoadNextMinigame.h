#pragma once
// An action lists may name for the step to the next minigame: it finishes at once and does
// nothing (the step itself is GameManager's LoadNextLevel).
#include "platform/script/Action.h"

namespace cantoss {

class ActionLoadNextMinigame final : public script::Action {
 public:
  bool InstantExecute(GameObject* target, const script::ActionSequence& actions, int index) override;
};

}  // namespace cantoss
