#pragma once
// ActionCharacterState: sets a character's animator state on a layer (Change), or blends
// the layer back to its default (Reset), through the character's CharacterAnimation. A
// character without one is left as it is.
#include <string>

#include "platform/script/Action.h"
#include "platform/script/Properties.h"
#include "platform/script/Targets.h"

namespace cantoss::script {

class ActionCharacterState final : public Action {
 public:
  enum class Mode { Change = 0, Reset = 1 };

  TargetCharacter character{TargetKind::Player};
  Mode mode = Mode::Change;
  std::string state;
  int layer = 0;
  float weight = 1.0f;
  // Seconds of blending.
  float transition = 0.25f;
  NumberProperty speed{1.0f};

  bool InstantExecute(GameObject* target, const ActionSequence& actions, int index) override;
  std::string Validate(int index, int count) const override;
};

}  // namespace cantoss::script
