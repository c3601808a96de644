#pragma once
// CharacterAnimation: what a Character asks of an animator. The animator module (or a
// small adapter component beside it) implements this on a component of the character's
// object; Character::animation() finds it there. A character without one just moves, and
// the animation actions do nothing for it.
//
// Clips, states and masks are the animator's own assets, passed as Objects so that this
// package does not depend on the animator.
#include <string>

#include "platform/engine/Object.h"

namespace cantoss::script {

struct CharacterStateRequest {
  std::string stateName;     // a state of the animator's controller, by name; or
  Object* state = nullptr;   // a state or clip asset (used when set)
  Object* avatarMask = nullptr;
  int layer = 0;
  float weight = 1.0f;
  float transitionSeconds = 0.25f;
  float speed = 1.0f;
};

class CharacterAnimation {
 public:
  virtual ~CharacterAnimation() = default;

  // Blends the layer into the state over transitionSeconds.
  virtual void SetState(const CharacterStateRequest& request) = 0;
  // Blends the layer back to its default state.
  virtual void ResetState(int layer, float transitionSeconds) = 0;
  // Plays a one-off gesture over the current state.
  virtual void CrossFadeGesture(Object* clip, Object* avatarMask, float speed, float fadeInSeconds,
                                float fadeOutSeconds) = 0;
  virtual void StopGesture(float fadeOutSeconds) = 0;
  // Seconds the clip lasts at speed 1; 0 when unknown.
  virtual float ClipLength(const Object* clip) const = 0;

  // Called by the character every frame: its speed in units per second (0 when standing).
  virtual void SetLocomotion(float /*unitsPerSecond*/) {}
  virtual void SetHeadTracking(bool /*enabled*/) {}
};

}  // namespace cantoss::script
