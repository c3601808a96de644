/*
 * Passes a character's animation requests on to the Animator on the same game object. The Animator
 * is looked up for each request rather than kept, and without one the request does nothing. States
 * are addressed by name, gestures by clip, and movement speed goes into a float parameter whose
 * name is a registered field.
 */
#include "platform/script/AnimatorCharacterAnimation.h"

#include "platform/animator/AnimationClip.h"
#include "platform/animator/Animator.h"
#include "platform/engine/Registration.h"
#include "platform/engine/GameObject.h"

namespace cantoss::script {

namespace {
animator::Animator* AnimatorOf(const Component& c) { return c.gameObject().GetComponent<animator::Animator>(); }
}  // namespace

void AnimatorCharacterAnimation::SetState(const CharacterStateRequest& request) {
  animator::Animator* a = AnimatorOf(*this);
  if (a == nullptr) return;
  // A state object wins over stateName; an empty name from either leaves the animator as it is.
  const std::string name = request.state != nullptr ? request.state->name() : request.stateName;
  if (name.empty()) return;
  a->CrossFade(name, request.transitionSeconds, request.layer);
}

void AnimatorCharacterAnimation::ResetState(int layer, float transitionSeconds) {
  if (animator::Animator* a = AnimatorOf(*this)) a->CrossFadeToDefault(layer, transitionSeconds);
}

void AnimatorCharacterAnimation::CrossFadeGesture(Object* clip, Object* /*avatarMask*/, float speed, float fadeInSeconds,
                                                  float fadeOutSeconds) {
  animator::Animator* a = AnimatorOf(*this);
  // A null clip or an object of another type gives null here, and no gesture starts. The avatar
  // mask has no effect.
  auto* c = dynamic_cast<animator::AnimationClip*>(clip);
  if (a != nullptr && c != nullptr) a->CrossFadeGesture(*c, speed, fadeInSeconds, fadeOutSeconds);
}

void AnimatorCharacterAnimation::StopGesture(float fadeOutSeconds) {
  if (animator::Animator* a = AnimatorOf(*this)) a->StopGesture(fadeOutSeconds);
}

float AnimatorCharacterAnimation::ClipLength(const Object* clip) const {
  const auto* c = dynamic_cast<const animator::AnimationClip*>(clip);
  // Null and objects that are not animation clips count as zero length.
  return c != nullptr ? c->length : 0.0f;
}

void AnimatorCharacterAnimation::SetLocomotion(float unitsPerSecond) {
  // An empty parameter name turns the speed updates off.
  if (locomotionParameter.empty()) return;
  if (animator::Animator* a = AnimatorOf(*this)) a->SetFloat(locomotionParameter, unitsPerSecond);
}

CANTOSS_TYPE(AnimatorCharacterAnimation) {
  t.Base<Component>();
  t.FullName("cantoss.script.AnimatorCharacterAnimation");
  t.Field("locomotionParameter", &AnimatorCharacterAnimation::locomotionParameter);
}

}  // namespace cantoss::script
