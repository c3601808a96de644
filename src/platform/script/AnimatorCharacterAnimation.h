#pragma once
// The character's way to the animator: put it beside an Animator on a character's object
// and the scripting package's animation actions (states, gestures) and its walking speed
// reach that animator. States are named by the controller's state names; a state given as
// an asset is taken by its name.
#include <string>

#include "platform/engine/Component.h"
#include "platform/script/CharacterAnimation.h"

namespace cantoss::script {

class AnimatorCharacterAnimation : public Component, public CharacterAnimation {
 public:
  // The animator float parameter that receives the walking speed (units per second);
  // empty: the speed is not passed on.
  std::string locomotionParameter = "Speed";

  void SetState(const CharacterStateRequest& request) override;
  void ResetState(int layer, float transitionSeconds) override;
  void CrossFadeGesture(Object* clip, Object* avatarMask, float speed, float fadeInSeconds, float fadeOutSeconds) override;
  void StopGesture(float fadeOutSeconds) override;
  float ClipLength(const Object* clip) const override;
  void SetLocomotion(float unitsPerSecond) override;
};

}  // namespace cantoss::script
