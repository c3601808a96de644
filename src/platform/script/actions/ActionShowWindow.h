#pragma once
// ActionShowWindow: shows (or, with show false, hides) a window by name through the window
// manager's hook (WindowHooks.h).
#include <string>

#include "platform/script/Action.h"

namespace cantoss::script {

class ActionShowWindow final : public Action {
 public:
  std::string windowName;
  bool show = true;

  bool InstantExecute(GameObject* target, const ActionSequence& actions, int index) override;
  std::string Validate(int index, int count) const override;
};

}  // namespace cantoss::script
