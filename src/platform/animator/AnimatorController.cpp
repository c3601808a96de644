/*
 * Works out a state's length and looping from its clip or its own fields, and registers the
 * serialized fields of the animator's data types under the names that data uses for them. A
 * controller holds layers and parameters, a layer holds states and transitions, and a transition
 * holds conditions, so each type is registered along with the types it is built from. The strings
 * and enum numbers here have to stay in step with the headers.
 */
#include "platform/animator/AnimatorController.h"

#include "platform/engine/Registration.h"

namespace cantoss::animator {

// The clip is looked up on each call, so a changed or emptied reference shows at once: a 2 second
// clip gives 2 even where `length` says 1. Zero or negative lengths pass through unchanged.
float AnimatorState::Length() const {
  if (const AnimationClip* c = clip.get()) return c->length;
  return length;
}

bool AnimatorState::Loops() const {
  if (const AnimationClip* c = clip.get()) return c->loop;
  return loop;
}

CANTOSS_TYPE(AnimationClip) {
  t.FullName("cantoss.animator.AnimationClip");
  t.Field("length", &AnimationClip::length);
  t.Field("loop", &AnimationClip::loop);
}

CANTOSS_TYPE(AnimatorState) {
  t.FullName("cantoss.animator.AnimatorState");
  t.Field("name", &AnimatorState::name);
  t.Field("clip", &AnimatorState::clip);
  t.Field("length", &AnimatorState::length);
  t.Field("loop", &AnimatorState::loop);
  t.Field("speed", &AnimatorState::speed);
}

CANTOSS_TYPE(AnimatorParameter) {
  t.FullName("cantoss.animator.AnimatorParameter");
  // These numbers repeat the enumerators' values in the header; a mismatch would give a parameter
  // the wrong type.
  t.Enum<AnimatorParameterType>({{"Float", 0}, {"Int", 1}, {"Bool", 2}, {"Trigger", 3}});
  t.Field("name", &AnimatorParameter::name);
  t.Field("type", &AnimatorParameter::type);
  t.Field("defaultValue", &AnimatorParameter::defaultValue);
}

CANTOSS_TYPE(AnimatorCondition) {
  t.FullName("cantoss.animator.AnimatorCondition");
  t.Enum<ConditionMode>({{"If", 0}, {"IfNot", 1}, {"Greater", 2}, {"Less", 3}, {"Equals", 4}, {"NotEqual", 5}});
  t.Field("parameter", &AnimatorCondition::parameter);
  t.Field("mode", &AnimatorCondition::mode);
  t.Field("threshold", &AnimatorCondition::threshold);
}

CANTOSS_TYPE(AnimatorTransition) {
  t.FullName("cantoss.animator.AnimatorTransition");
  t.Field("from", &AnimatorTransition::from);
  t.Field("to", &AnimatorTransition::to);
  t.Field("trigger", &AnimatorTransition::trigger);
  t.Field("atEnd", &AnimatorTransition::atEnd);
  t.Field("exitTime", &AnimatorTransition::exitTime);
  t.Field("duration", &AnimatorTransition::duration);
  t.Field("conditions", &AnimatorTransition::conditions);
}

CANTOSS_TYPE(AnimatorLayer) {
  t.FullName("cantoss.animator.AnimatorLayer");
  t.Field("name", &AnimatorLayer::name);
  t.Field("defaultState", &AnimatorLayer::defaultState);
  t.Field("weight", &AnimatorLayer::weight);
  t.Field("states", &AnimatorLayer::states);
  t.Field("transitions", &AnimatorLayer::transitions);
}

CANTOSS_TYPE(AnimatorController) {
  t.FullName("cantoss.animator.AnimatorController");
  t.Field("layers", &AnimatorController::layers);
  t.Field("parameters", &AnimatorController::parameters);
}

}  // namespace cantoss::animator
