#pragma once
// The authored side of an animator: layers of named states, transitions between them, and
// parameters. Written as a data asset ({"type": "AnimatorController", "layers": [...],
// "parameters": [...]}) shared by many animators, or inline on one Animator (its states
// and transitions make layer 0).
//
// A transition leaves `from` (a state name; "" or "Any" for any state) for `to` when all of
// these hold: its trigger, if named, is set; with atEnd, the state has reached exitTime
// (normalised); each condition holds. It then cross-fades over `duration` seconds and
// consumes the triggers it used. The first transition that can go, in list order, goes;
// none is looked at while a layer is already cross-fading.
#include <string>
#include <vector>

#include "platform/animator/AnimationClip.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"

namespace cantoss::animator {

struct AnimatorState {
  using CantossSerializable = void;
  std::string name;
  // The clip's length and loop flag; without a clip, the two fields below.
  Ref<AnimationClip> clip;
  float length = 1.0f;  // seconds at speed 1
  bool loop = false;
  float speed = 1.0f;  // times the animator's speed

  float Length() const;
  bool Loops() const;
};

enum class AnimatorParameterType : int32_t { Float = 0, Int = 1, Bool = 2, Trigger = 3 };

struct AnimatorParameter {
  using CantossSerializable = void;
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  // The starting value: a number for Float and Int, 0 / 1 for Bool (triggers start unset).
  float defaultValue = 0;
};

enum class ConditionMode : int32_t {
  If = 0,        // a bool or trigger is set
  IfNot = 1,     // a bool is clear
  Greater = 2,   // a float or int is above threshold
  Less = 3,      // below threshold
  Equals = 4,    // an int equals threshold (a float: exactly)
  NotEqual = 5,
};

struct AnimatorCondition {
  using CantossSerializable = void;
  std::string parameter;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
};

struct AnimatorTransition {
  using CantossSerializable = void;
  std::string from;     // "" or "Any": any state
  std::string to;
  std::string trigger;  // "" when none is needed
  bool atEnd = false;
  float exitTime = 1.0f;   // normalised time of `from` that atEnd waits for
  float duration = 0.25f;  // seconds of cross-fade; 0 cuts
  std::vector<AnimatorCondition> conditions;

  bool FromAnyState() const { return from.empty() || from == "Any"; }
};

struct AnimatorLayer {
  using CantossSerializable = void;
  std::string name;
  std::string defaultState;  // "" for the first state
  float weight = 1.0f;       // 0..1; layer 0 always counts as 1
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
};

class AnimatorController : public DataAsset {
 public:
  std::vector<AnimatorLayer> layers;
  std::vector<AnimatorParameter> parameters;
};

}  // namespace cantoss::animator
