#pragma once
// TweenAnimation: one tween authored in a scene or template. Designers set what it moves
// and how; the component builds the tween when it first runs (with autoGenerate; playing
// with autoPlay, paused otherwise), and scene wiring or game code replays it:
//
//   {"type": "TweenAnimation", "animationType": "PunchScale", "endValueV3": [0.3, 0.3, 0.3],
//    "duration": 0.4, "autoPlay": false, "onComplete": [...]}
//   prize.tweenAnimation->DORestart();   // from its beginning, whenever asked
//
// The tween's start value is read when it begins to play, so an animation built early
// moves from wherever its target stands when first played; DORestart replays from that
// same start. Changing a field after the tween is built changes nothing until the tween
// is built again (DOKill, then CreateTween). Fade and Color need a component on the target
// object that implements tween::ColorTarget (ColorTarget.h): UI graphics (images, text
// labels) take the colour, canvas groups the alpha. With several on one object the first
// is driven, unless colorTarget names the one meant:
//
//   {"type": "TweenAnimation", "animationType": "Fade", "endValueFloat": 0, "duration": 0.2,
//    "colorTarget": "@panel/CanvasGroup", "easeCurve": [[0, 0], [0.3, 0.8], [1, 1]]}
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Math.h"
#include "platform/tween/Tween.h"

namespace cantoss::tween {

class ColorTarget;

class TweenAnimation : public Component {
 public:
  enum class Kind : uint8_t {
    Move,           // world position to endValueV3
    LocalMove,      // local position to endValueV3
    Scale,          // local scale to endValueV3
    Rotate,         // world rotation to Euler angles endValueV3, degrees
    LocalRotate,    // local rotation to Euler angles endValueV3, degrees
    Fade,           // alpha to endValueFloat
    Color,          // colour to endValueColor
    PunchPosition,  // local position punched by endValueV3
    PunchScale,     // local scale punched by endValueV3
  };

  // The object it animates; empty: its own.
  Ref<GameObject> target;
  // Fade and Color: the component whose colour they drive (it must be a colour target);
  // empty: the first colour target on the animated object.
  Ref<Component> colorTarget;
  Kind animationType = Kind::Move;
  Vector3 endValueV3;
  float endValueFloat = 0;
  cantoss::Color endValueColor = cantoss::Color::white();
  // The end value is an offset from the start value.
  bool isRelative = false;
  // On: every DORestart (and an autoPlay start) first puts the property at the start value
  // below (startValueV3, startValueFloat or startValueColor, as the kind needs), so the
  // animation runs from there: a panel that pops from 0.6 to 1, a group that fades in
  // from 0. Punches ignore it.
  bool useStartValue = false;
  Vector3 startValueV3;
  float startValueFloat = 0;
  cantoss::Color startValueColor = cantoss::Color::white();
  float duration = 1;  // seconds
  float delay = 0;     // seconds, before the first loop
  Ease::Type easeType = kDefaultEase;
  // A designer curve from time ratio to change ratio, used in place of easeType when it
  // has keys (punches keep their own shape).
  AnimationCurve easeCurve;
  int loops = 1;  // -1: without end
  LoopType loopType = LoopType::Restart;
  int punchVibrato = 10;
  float punchElasticity = 1;
  // Build the tween when the component first runs; off: only CreateTween (or DORestart)
  // builds it, from the fields as they are then (designer actions set a duration or an
  // end value first).
  bool autoGenerate = true;
  // Built playing; off: built paused, waiting for DOPlay or DORestart.
  bool autoPlay = true;
  // Off by default: a finished animation stays ready for DORestart.
  bool autoKill = false;
  bool ignoreTimeScale = false;
  std::string id;
  Event<> onStart;
  Event<> onComplete;

 public:
  void Start() override;
  void OnDestroy() override;

  // Builds the tween from the fields and starts it, when it has none (a no-op otherwise);
  // false, with a logged error, when the target lacks what the kind animates.
  bool CreateTween();
  void DOPlay();
  void DOPause();
  void DOTogglePause();
  // From the beginning, delay included; builds the tween first when it has none (never
  // built, killed, or auto-killed after finishing).
  void DORestart();
  // Back to the start, paused.
  void DORewind();
  void DOComplete();
  void DOKill();

  // The built tween (an empty handle before CreateTween or after DOKill).
  const Tween& tween() const { return _tween; }

 private:
  Tween Build();
  GameObject* Animated();
  ColorTarget* FindColorTarget(GameObject& go);
  void ApplyStartValue();
  Tween _tween;
};

}  // namespace cantoss::tween
