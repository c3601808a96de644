#pragma once
// ActionLoadScene: loads a scene behind a colour fade (SceneTransitions.h). The list ends
// with its scene, so this is normally a list's last action.
#include <string>

#include "platform/math/Color.h"
#include "platform/script/Action.h"

namespace cantoss::script {

class ActionLoadScene final : public Action {
 public:
  std::string sceneName;
  // Seconds for the whole transition (half to cover, half to clear).
  float duration = 1.0f;
  Color color = Color::black();

  bool InstantExecute(GameObject* target, const ActionSequence& actions, int index) override;
  std::string Validate(int index, int count) const override;
};

}  // namespace cantoss::script
