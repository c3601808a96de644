#pragma once
// Animator: plays named states of a controller (AnimatorController.h), layer by layer, and
// one gesture over them. No skeleton moves: the animator keeps which state each layer is
// in, how far through it is, the weights of a cross-fade and of the gesture, and raises
// events as states start, reach their end and are left. Game code, the scripting package
// and the renderer read that.
//
// Timing: every animator advances once a frame after the Update hooks and routines (the
// OnAfterRoutines phase), by the scaled frame time (unscaled with useUnscaledTime). A state
// advances by that time x `speed` x the state's speed; its normalised time is seconds into
// it / its length, not clamped: past 1 a state has reached its end (a looping one keeps
// counting loops). Cross-fades and gestures run on seconds x `speed` and on plain seconds
// respectively. Parameters set in Update are seen by the transitions in the same frame.
//
// During a cross-fade the current state is the one being left and the next state the one
// coming in; their weights are 1 - progress and progress. Events are raised from inside
// the animator's update or the call that caused them (Play, CrossFade); a listener may
// call back into the animator.
//
// The authored layers are taken when the animator is enabled; switching the animator off
// and on again starts every layer at its default state with the authored parameters
// (unless keepStateOnDisable).
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/animator/AnimatorController.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace cantoss::animator {

struct AnimatorStateInfo {
  bool valid = false;  // false for "no state" (a layer that does not exist; no next state)
  std::string name;
  int32_t nameHash = 0;
  float normalizedTime = 0;  // seconds into the state / its length
  float length = 0;          // seconds at speed 1
  float speed = 1;           // the state's own speed
  bool loop = false;
  float weight = 0;  // its share of the layer: 1, or its side of a cross-fade

  bool IsName(std::string_view stateName) const { return valid && name == stateName; }
};

struct AnimatorGestureInfo {
  bool playing = false;
  const AnimationClip* clip = nullptr;
  float normalizedTime = 0;  // through the clip
  float weight = 0;          // 0..1: fading in, full, fading out
};

class Animator : public Component {
 public:
  // "Keep the state's current time" for Play.
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

  // The authored layers; without a controller, the inline states below make layer 0.
  Ref<AnimatorController> controller;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;  // "" for the first inline state

  float speed = 1.0f;  // playback speed of every layer; 0 holds them where they are
  bool useUnscaledTime = false;
  bool keepStateOnDisable = false;

  Event<std::string> onStateStarted;   // a state began (Play, a cross-fade, a transition, the default state)
  Event<std::string> onStateFinished;  // a non-looping state reached its end (once per start)
  Event<std::string> onStateExited;    // a state stopped playing
  Event<> onGestureFinished;           // the gesture has faded out

  // The same number for the same name, on every run; Play and HasState take it.
  static int32_t StringToHash(std::string_view name);

  // Jumps to the state (no blend) at normalizedTime. kKeepTime continues the state if it
  // is the current one and starts it at 0 otherwise. Layer -1 is layer 0. An unknown state
  // or layer is logged and changes nothing.
  void Play(std::string_view stateName) { Play(stateName, -1, kKeepTime); }
  void Play(std::string_view stateName, int layer, float normalizedTime = kKeepTime);
  void Play(int32_t stateHash) { Play(stateHash, -1, kKeepTime); }
  void Play(int32_t stateHash, int layer, float normalizedTime = kKeepTime);
  // Blends into the state over fadeSeconds, starting it at normalizedTime; 0 seconds is
  // Play. Asking for the state the layer is in or already fading to changes nothing (so
  // game code may ask every frame); a fade to another state lands the running one first.
  void CrossFade(std::string_view stateName, float fadeSeconds, int layer = -1, float normalizedTime = 0);
  // Blends the layer back to its default state.
  void CrossFadeToDefault(int layer, float fadeSeconds);

  bool HasState(int layer, int32_t stateHash) const;
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  // 0..1 through the layer's cross-fade; 0 when none runs.
  float GetTransitionProgress(int layer) const;

  int layerCount() const { return static_cast<int>(_layers.size()); }
  int GetLayerIndex(std::string_view layerName) const;  // -1 when none
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);

  // --- parameters, by name; setting one that was not declared declares it ---
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int value);
  bool GetBool(std::string_view name) const;  // triggers read as bools
  float GetFloat(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  // --- the gesture: one clip over the layers, weight fading in and out ---
  // Starts the clip at speed (0 or less holds it), fading in over fadeIn seconds from the
  // weight of whatever gesture played before, and fading out over the last fadeOut seconds
  // of the clip (a looping clip plays until StopGesture). It lasts length / speed seconds.
  void CrossFadeGesture(const AnimationClip& clip, float gestureSpeed = 1.0f, float fadeIn = 0.1f, float fadeOut = 0.1f);
  // Fades the gesture out from its weight over fadeOut seconds (0: at once).
  void StopGesture(float fadeOut);
  AnimatorGestureInfo gesture() const;
  bool isPlayingGesture() const { return _gesture.playing; }
  float gestureWeight() const { return _gesture.playing ? _gesture.weight : 0.0f; }

  // Advances by seconds now (what the frame does with the frame time).
  void Tick(float seconds);

 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Param {
    AnimatorParameterType type = AnimatorParameterType::Float;
    float value = 0;  // a bool or trigger is 0 / 1; an int is whole
  };
  struct Playing {
    int state = -1;  // index into the layer's states
    float time = 0;  // seconds into it
    bool endRaised = false;
  };
  struct LayerState {
    AnimatorLayer def;
    float weight = 1;
    Playing current;
    Playing next;  // state >= 0 while cross-fading
    float fadeSeconds = 0;
    float fadeElapsed = 0;
  };
  struct GestureState {
    bool playing = false;
    Ref<AnimationClip> clip;
    float length = 0;
    float speed = 1;
    float fadeIn = 0, fadeOut = 0;
    float elapsed = 0;         // seconds since it started
    float startWeight = 0;     // the weight it fades in from
    float weight = 0;
    bool stopping = false;
    float stopFrom = 0, stopSeconds = 0, stopElapsed = 0;
  };

  // Events wait here while the animator changes and are raised once it is consistent, so a
  // listener may call back in.
  enum class Happened { Started, Finished, Exited, GestureFinished };
  struct PendingEvent {
    Happened what;
    std::string state;
  };

  void Build();
  LayerState* Layer(int layer, std::string_view caller);
  const LayerState* FindLayer(int layer) const;
  static int FindState(const LayerState& layer, std::string_view name);
  // The layer for caller, and in state the index of the state named there; nullptr (with a
  // warning) when either is missing.
  LayerState* LayerWithState(std::string_view stateName, int layer, std::string_view caller, int& state);
  static float Normalized(const LayerState& layer, const Playing& playing);
  void Enter(LayerState& layer, int state, float normalizedTime);
  void BeginFade(LayerState& layer, int state, float fadeSeconds, float normalizedTime);
  void FinishFade(LayerState& layer);
  void Advance(LayerState& layer, float seconds);
  void NoteEndIfReached(const LayerState& layer, Playing& playing);
  void TryTransitions(LayerState& layer);
  bool ConditionHolds(const AnimatorCondition& condition) const;
  void AdvanceGesture(float seconds);
  void UpdateGestureWeight();
  void EndGesture();
  Param& ParamFor(std::string_view name, AnimatorParameterType type);
  const Param* FindParam(std::string_view name) const;
  AnimatorStateInfo Info(const LayerState& layer, const Playing& playing, float weight) const;
  void Note(Happened what, const LayerState& layer, int state);
  void Flush();

  std::vector<LayerState> _layers;
  std::vector<PendingEvent> _pending;
  std::unordered_map<std::string, Param> _params;
  GestureState _gesture;
  bool _built = false;
};

}  // namespace cantoss::animator
