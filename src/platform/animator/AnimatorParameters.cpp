// The animator's parameters, the authored transitions that read them, and the gesture.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/animator/Animator.h"

namespace cantoss::animator {

// --- parameters ------------------------------------------------------------------

Animator::Param& Animator::ParamFor(std::string_view name, AnimatorParameterType type) {
  // A new name starts at 0. The last setter decides the type, so SetFloat on an Int parameter
  // turns it into a Float and Equals then compares it exactly.
  Param& p = _params[std::string(name)];
  p.type = type;
  return p;
}

const Animator::Param* Animator::FindParam(std::string_view name) const {
  auto it = _params.find(std::string(name));
  return it == _params.end() ? nullptr : &it->second;
}

void Animator::SetTrigger(std::string_view name) { ParamFor(name, AnimatorParameterType::Trigger).value = 1.0f; }

void Animator::ResetTrigger(std::string_view name) {
  // Looks the name up rather than going through ParamFor, so resetting an unknown name doesn't
  // declare it and a known one keeps its type.
  auto it = _params.find(std::string(name));
  if (it != _params.end()) it->second.value = 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) {
  ParamFor(name, AnimatorParameterType::Bool).value = value ? 1.0f : 0.0f;
}

void Animator::SetFloat(std::string_view name, float value) { ParamFor(name, AnimatorParameterType::Float).value = value; }

void Animator::SetInteger(std::string_view name, int value) {
  // Stored as a float, so whole numbers are exact only up to 16777216; 16777217 reads back as
  // 16777216.
  ParamFor(name, AnimatorParameterType::Int).value = static_cast<float>(value);
}

bool Animator::GetBool(std::string_view name) const {
  const Param* p = FindParam(name);
  return p != nullptr && p->value != 0.0f;
}

float Animator::GetFloat(std::string_view name) const {
  const Param* p = FindParam(name);
  return p != nullptr ? p->value : 0.0f;
}

int Animator::GetInteger(std::string_view name) const {
  const Param* p = FindParam(name);
  // Rounds to nearest with halves away from zero: 2.5 gives 3 and -2.5 gives -3.
  return p != nullptr ? static_cast<int>(std::lround(p->value)) : 0;
}

bool Animator::HasParameter(std::string_view name) const { return FindParam(name) != nullptr; }

// --- transitions -----------------------------------------------------------------

bool Animator::ConditionHolds(const AnimatorCondition& c) const {
  // A parameter nobody declared or set reads as 0 / false.
  const Param* p = FindParam(c.parameter);
  const float v = p != nullptr ? p->value : 0.0f;
  // An Int compares with the rounded threshold, so 3 equals 2.6; other types, and a missing
  // parameter, compare exactly.
  const bool whole = p != nullptr && p->type == AnimatorParameterType::Int;
  switch (c.mode) {
    case ConditionMode::If: return v != 0.0f;
    case ConditionMode::IfNot: return v == 0.0f;
    case ConditionMode::Greater: return v > c.threshold;
    case ConditionMode::Less: return v < c.threshold;
    case ConditionMode::Equals: return whole ? std::lround(v) == std::lround(c.threshold) : v == c.threshold;
    case ConditionMode::NotEqual: return whole ? std::lround(v) != std::lround(c.threshold) : v != c.threshold;
  }
  return false;
}

// Takes at most one transition per call. The layer must have a valid current state, since its
// index is used unchecked.
void Animator::TryTransitions(LayerState& layer) {
  const int current = layer.current.state;
  const std::string& currentName = layer.def.states[static_cast<size_t>(current)].name;
  for (const AnimatorTransition& t : layer.def.transitions) {
    if (!t.FromAnyState() && t.from != currentName) continue;
    const int to = FindState(layer, t.to);
    if (to < 0) continue;
    // An any-state transition with nothing to consume would restart its target every frame.
    if (t.FromAnyState() && to == current && t.trigger.empty()) continue;
    if (!t.trigger.empty() && !GetBool(t.trigger)) continue;
    // The time is that of the current state, also for an any-state transition: with exitTime 0.75,
    // a 2 second state waits until 1.5 seconds in.
    if (t.atEnd && Normalized(layer, layer.current) < t.exitTime) continue;
    if (!std::all_of(t.conditions.begin(), t.conditions.end(), [&](const AnimatorCondition& c) { return ConditionHolds(c); })) {
      continue;
    }

    // Triggers are spent only once every check has passed, so a transition that fails leaves them
    // set for a later one. Parameters are shared by the layers, so a trigger spent here is unset
    // for a layer tried afterwards.
    if (!t.trigger.empty()) ResetTrigger(t.trigger);
    for (const AnimatorCondition& c : t.conditions) {
      const Param* p = FindParam(c.parameter);
      // Only Trigger parameters are cleared here; a Bool tested by a condition keeps its value.
      if (p != nullptr && p->type == AnimatorParameterType::Trigger) ResetTrigger(c.parameter);
    }
    if (to == current) {
      // Back to its own start: it is left and begins again.
      layer.current = Playing{current, 0.0f, false};
      Note(Happened::Exited, layer, current);
      Note(Happened::Started, layer, current);
    } else {
      BeginFade(layer, to, t.duration, 0.0f);
    }
    return;
  }
}

// --- the gesture -----------------------------------------------------------------

void Animator::CrossFadeGesture(const AnimationClip& clip, float gestureSpeed, float fadeIn, float fadeOut) {
  // Read before the reset below wipes it, so a new gesture takes over from the old one's weight
  // without a jump. The replaced gesture raises no finished event.
  const float from = gestureWeight();
  _gesture = GestureState{};
  _gesture.playing = true;
  _gesture.clip = Ref<AnimationClip>(const_cast<AnimationClip*>(&clip));
  _gesture.length = std::max(clip.length, 0.0f);
  _gesture.speed = std::max(gestureSpeed, 0.0f);
  _gesture.fadeIn = std::max(fadeIn, 0.0f);
  _gesture.fadeOut = std::max(fadeOut, 0.0f);
  _gesture.startWeight = from;
  // Sets the weight now, so a reader sees the right value before the first tick.
  UpdateGestureWeight();
}

void Animator::StopGesture(float fadeOut) {
  if (!_gesture.playing) return;
  // Zero, negative and NaN all end the gesture at once, even one already fading, which also keeps
  // stopSeconds above 0 for the division in UpdateGestureWeight.
  if (!(fadeOut > 0)) {
    EndGesture();
    Flush();
    return;
  }
  if (_gesture.stopping) return;  // already on its way out
  _gesture.stopping = true;
  // Fades from the weight reached so far: stopped at 0.5 over 0.2 seconds, it is at 0.25 after
  // 0.1.
  _gesture.stopFrom = _gesture.weight;
  _gesture.stopSeconds = fadeOut;
  _gesture.stopElapsed = 0;
}

AnimatorGestureInfo Animator::gesture() const {
  if (!_gesture.playing) return {};
  // A clip of no length reads as finished instead of dividing by zero.
  const float normalized = _gesture.length > 0 ? _gesture.elapsed * _gesture.speed / _gesture.length : 1.0f;
  return AnimatorGestureInfo{true, _gesture.clip.get(), normalized, _gesture.weight};
}

void Animator::UpdateGestureWeight() {
  GestureState& g = _gesture;
  if (g.stopping) {
    g.weight = g.stopFrom * Mathf::Clamp01(1.0f - g.stopElapsed / g.stopSeconds);
    return;
  }
  const bool endless = g.speed <= 0 || (g.clip && g.clip->loop);
  const float lasts = endless ? std::numeric_limits<float>::infinity() : g.length / g.speed;
  // From a start weight of 0.4, halfway through the fade-in gives 0.7.
  const float in = g.fadeIn > 0 ? g.startWeight + (1.0f - g.startWeight) * Mathf::Clamp01(g.elapsed / g.fadeIn) : 1.0f;
  float out = 1.0f;
  if (!endless) out = g.fadeOut > 0 ? Mathf::Clamp01((lasts - g.elapsed) / g.fadeOut) : (g.elapsed < lasts ? 1.0f : 0.0f);
  // The lower of the two fades wins, so they may overlap in a short clip: 0.1 seconds long with
  // both fades at 0.1, it peaks at 0.5.
  g.weight = std::min(in, out);
}

void Animator::EndGesture() {
  // Cleared before the event is queued, so a listener finds no gesture playing and may start
  // another. This only queues; the event goes out at the next Flush.
  _gesture = GestureState{};
  _pending.push_back(PendingEvent{Happened::GestureFinished, {}});
}

void Animator::AdvanceGesture(float seconds) {
  GestureState& g = _gesture;
  if (!g.playing) return;
  g.elapsed += seconds;
  if (g.stopping) {
    g.stopElapsed += seconds;
    // While stopping, only this timer ends the gesture, even if the clip's own end passes first.
    if (g.stopElapsed >= g.stopSeconds) {
      EndGesture();
      return;
    }
    UpdateGestureWeight();
    return;
  }
  UpdateGestureWeight();
  const bool endless = g.speed <= 0 || (g.clip && g.clip->loop);
  // The endless test comes first, so a speed of 0 is never divided by.
  if (!endless && g.elapsed >= g.length / g.speed) EndGesture();
}

}  // namespace cantoss::animator
