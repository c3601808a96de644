/*
 * Applies or resets an animation state in one call and reports the step as done on every path, so
 * the list does not wait for the blend. The character is resolved from the list's target on each
 * run, and the fields filled from scene data go into a single request.
 */
#include "platform/script/actions/ActionCharacterState.h"

#include "platform/script/Character.h"
#include "platform/script/CharacterAnimation.h"
#include "platform/script/ScriptCodecs.h"

namespace cantoss::script {

bool ActionCharacterState::InstantExecute(GameObject* target, const ActionSequence&, int) {
  Character* c = character.Get(target);
  CharacterAnimation* animation = c != nullptr ? c->animation() : nullptr;
  if (animation == nullptr) return true;
  if (mode == Mode::Reset) {
    animation->ResetState(layer, transition);
    return true;
  }
  CharacterStateRequest request;
  request.stateName = state;
  request.layer = layer;
  request.weight = weight;
  request.transitionSeconds = transition;
  // The speed may come from a variable, so it is resolved for this run's target instead of being
  // copied like the plain fields.
  request.speed = speed.Get(target);
  animation->SetState(request);
  return true;
}

// Reset uses only layer and transition, so an empty state name is an error for Change alone.
std::string ActionCharacterState::Validate(int, int) const {
  return mode == Mode::Change && state.empty() ? "state: a Change needs a state name" : "";
}

CANTOSS_TYPE(ActionCharacterState) {
  t.Base<Action>();
  t.FullName("cantoss.script.ActionCharacterState");
  t.Enum<ActionCharacterState::Mode>({{"Change", 0}, {"Reset", 1}});
  t.Field("character", &ActionCharacterState::character);
  t.Field("mode", &ActionCharacterState::mode);
  t.Field("state", &ActionCharacterState::state);
  t.Field("layer", &ActionCharacterState::layer);
  t.Field("weight", &ActionCharacterState::weight);
  t.Field("transition", &ActionCharacterState::transition);
  t.Field("speed", &ActionCharacterState::speed);
}

}  // namespace cantoss::script
