#pragma once
// Our tweening library: values that change over time on live objects.
//
//   tween::ScaleTo(prize.transform(), Vector3::zero(), 0.5f)
//       .SetDelay(0.2f).SetEase(tween::Ease::InCubic)
//       .OnComplete([go = Ref<GameObject>(&prize.gameObject())] { Destroy(go.get()); });
//   tween::FromTo(old, old + value, 0.35f, [hud = Ref<GameplayHud>(hud)](int32_t v) {
//     if (hud) hud->UpdateMoneyText(v);
//   });
//   tween::DelayedCall(1.0f, [] { ... });          // ignores the time scale by default
//   tween::Sequence s = tween::NewSequence();
//   s.Append(tween::To(...)).Join(tween::To(...)).AppendInterval(0.1f).AppendCallback(...);
//
// Everything lives in namespace cantoss::tween: creation functions (To, FromTo, Punch,
// the Transform shortcuts, DelayedCall, NewSequence), the handles Tween and Sequence, the
// controls by target or id, and Ease (Ease.h). ColorTarget.h adds colour and fade tweens,
// TweenAnimation.h the tweens designers author in scenes.
//
// Timing. Tweens run in the engine's OnAfterRoutines phase (after Update, routines and
// delayed Invoke calls, before LateUpdate), on scaled game time by default or on unscaled
// time after SetUpdate(true), in the order they were made. A tween made in frame N at game
// time T0 (Time::time() of that frame) does not advance in frame N: made before or during
// that frame's tween phase (in Update, or by a tween callback), it is visited there at its
// start (start value read, OnStart, a zero-length tween or delayed call done); made after
// it (LateUpdate, end of frame), it is first visited in frame N+1. Either way it reaches
// its end in the first tween phase whose clock is at or past T0 + delay + duration, as
// WaitForSeconds does. Restart and Goto count from the frame they are called in alike.
//
// Start values. A tween reads its start value from the property when it begins to play,
// after its delay (inside a sequence: when the sequence reaches it), so chained tweens of
// one property follow on from each other. Restart replays from that same start value.
//
// Defaults (one set for the whole library): ease OutQuad (kDefaultEase), one loop, no
// delay, auto-kill on, scaled time, time scale 1. Sequences and punches run linearly
// unless given an ease; an ease on a sequence warps its whole timeline, on a punch its
// time.
//
// Lifetime. A tween is killed when it completes (unless SetAutoKill(false)), by Kill, when
// its target is destroyed (checked before every update: the target is a Ref, so nothing is
// touched after it is gone; such a tween stops silently: no OnComplete, OnKill runs),
// and when the active scene is replaced (every tween except those whose target is an
// object kept with DontDestroyOnLoad, or a data asset). A tween inside a sequence whose
// target is destroyed stops changing anything; the sequence goes on.
//
// Handles. Tween and Sequence are small copyable handles (two integers). Once the tween is
// killed a handle reads inactive and every call on it does nothing, so keeping one past the
// tween's life is safe. Kill, Complete, Restart and creating tweens are all safe inside
// tween callbacks (the current update of the affected tween stops where it is). A tween
// appended to a sequence is driven by it: its own controls (Play, Pause, Kill, ...) are
// ignored, and it dies with the sequence. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/engine/Object.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/detail/TweenValue.h"

namespace cantoss {
class Transform;
}

namespace cantoss::tween {

inline constexpr Ease::Type kDefaultEase = Ease::OutQuad;

enum class LoopType : uint8_t {
  Restart,  // every loop runs from the start value to the end value
  Yoyo,     // every other loop runs back, the ease mirrored in time
};

// A custom ease (designer curves): maps time ratio 0..1 to change ratio. The tween ends
// where the curve is at 1, so a curve that comes back to 0 makes a pulse.
using EaseCurve = std::function<float(float t)>;

class Tween {
 public:
  // An empty handle: inactive, every call does nothing.
  Tween() = default;

  // --- settings: chainable; timing settings of a tween bound for a sequence are taken
  // when it is appended ---
  // Seconds before it begins to play; counted once (not per loop). Inside a sequence the
  // delay shifts the tween within the sequence.
  Tween& SetDelay(float seconds);
  Tween& SetEase(Ease::Type ease);
  // overshootOrAmplitude: Back's overshoot or Elastic's amplitude; period: Elastic's (0:
  // its default). See Ease.h.
  Tween& SetEase(Ease::Type ease, float overshootOrAmplitude, float period = Ease::kDefaultPeriod);
  Tween& SetEase(EaseCurve curve);
  // A keyed curve over time ratio 0..1 (its wrap modes answer outside its keys); the tween
  // keeps its own copy.
  Tween& SetEase(const AnimationCurve& curve);
  // loops: how many times it runs (1 by default; -1: without end; 0 counts as 1).
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Off: a completed tween stays (IsActive true, not playing) so that it can be restarted;
  // it then lives until Kill, its target's destruction or a scene change.
  Tween& SetAutoKill(bool autoKill);
  // True: runs on unscaled time (goes on while the time scale is 0). Inside a sequence a
  // tween runs on its sequence's clock; its own SetUpdate and SetTimeScale do not count.
  Tween& SetUpdate(bool ignoreTimeScale);
  // The end value is an offset from the start value (read when play begins).
  Tween& SetRelative(bool relative = true);
  Tween& SetId(std::string id);
  // The object the tween belongs to: it stops when that object is destroyed, and Kill /
  // Complete / IsTweening by target find it. Shortcuts on an object set it themselves.
  Tween& SetTarget(const Object* target);
  // Multiplies the time the tween advances by (1: normal speed; 0: frozen).
  Tween& SetTimeScale(float scale);

  // --- callbacks: one of each; setting one replaces the previous ---
  // When play begins after the delay (the first time, and again after Restart).
  Tween& OnStart(std::function<void()> fn);
  // After every update once play has begun (the first visit included), values set.
  Tween& OnUpdate(std::function<void()> fn);
  // At the end of every loop.
  Tween& OnStepComplete(std::function<void()> fn);
  // When the last loop ends, or by Complete.
  Tween& OnComplete(std::function<void()> fn);
  // When it is killed, however that happens (not while the program shuts down).
  Tween& OnKill(std::function<void()> fn);

  // --- control ---
  void Play();   // resumes a paused tween; a completed one stays completed (use Restart)
  void Pause();
  void TogglePause();
  // Back to the start value and playing again, the delay included by default.
  void Restart(bool includeDelay = true);
  // Back to the start value, paused.
  void Rewind();
  // Jumps to the end, firing on the way what play would fire (OnStart, OnStepComplete,
  // OnUpdate, callbacks inside a sequence, OnComplete); then auto-kill applies. With
  // infinite loops it ends the loop it is in.
  void Complete();
  // complete = false: stops where it stands (values stay, no OnComplete);
  // complete = true: Complete() first.
  void Kill(bool complete = false);
  // Jumps to `seconds` of play (after the delay; loops included), silently; paused unless
  // andPlay. At or past the end it completes as Complete() does.
  void Goto(float seconds, bool andPlay = false);

  // --- state ---
  // Not yet killed.
  bool IsActive() const;
  // Active, not paused, not completed (inside a sequence: as its sequence).
  bool IsPlaying() const;
  bool IsComplete() const;
  // Seconds of one loop, or of all loops (infinite: -1); the delay not included.
  float Duration(bool includeLoops = true) const;
  // Seconds of play so far, after the delay, loops included.
  float Elapsed() const;
  int CompletedLoops() const;
  explicit operator bool() const { return IsActive(); }

  friend bool operator==(const Tween& a, const Tween& b) { return a._index == b._index && a._serial == b._serial; }

 protected:
  friend class TweenRunner;
  Tween(uint32_t index, uint32_t serial) : _index(index), _serial(serial) {}
  uint32_t _index = 0;
  uint32_t _serial = 0;  // 0: empty
};

// A timeline of tweens, intervals and callbacks, played as one tween. Build it in one go,
// before it begins to play: a sequence that has begun, or has joined another sequence,
// refuses further items (logged). Callbacks inside it fire as play passes them, forward
// or (yoyo loops) backward; a jump (Goto, Restart, Rewind) passes none.
class Sequence : public Tween {
 public:
  Sequence() = default;

  // At the end of the timeline so far.
  Sequence& Append(Tween t);
  // At the start of the last tween added by Append, Join or Insert (0 if none).
  Sequence& Join(Tween t);
  // At `seconds` from the start of the timeline; the timeline grows if it ends later.
  Sequence& Insert(float seconds, Tween t);
  // Empty time at the end of the timeline.
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float seconds, std::function<void()> fn);

  // The settings of Tween, returning the sequence.
  Sequence& SetDelay(float s) { Tween::SetDelay(s); return *this; }
  Sequence& SetEase(Ease::Type e) { Tween::SetEase(e); return *this; }
  Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) { Tween::SetLoops(loops, type); return *this; }
  Sequence& SetAutoKill(bool autoKill) { Tween::SetAutoKill(autoKill); return *this; }
  Sequence& SetUpdate(bool ignoreTimeScale) { Tween::SetUpdate(ignoreTimeScale); return *this; }
  Sequence& SetId(std::string id) { Tween::SetId(std::move(id)); return *this; }
  Sequence& SetTarget(const Object* target) { Tween::SetTarget(target); return *this; }
  Sequence& SetTimeScale(float scale) { Tween::SetTimeScale(scale); return *this; }
  Sequence& OnStart(std::function<void()> fn) { Tween::OnStart(std::move(fn)); return *this; }
  Sequence& OnUpdate(std::function<void()> fn) { Tween::OnUpdate(std::move(fn)); return *this; }
  Sequence& OnStepComplete(std::function<void()> fn) { Tween::OnStepComplete(std::move(fn)); return *this; }
  Sequence& OnComplete(std::function<void()> fn) { Tween::OnComplete(std::move(fn)); return *this; }
  Sequence& OnKill(std::function<void()> fn) { Tween::OnKill(std::move(fn)); return *this; }

 private:
  friend class TweenRunner;
  Sequence(uint32_t index, uint32_t serial) : Tween(index, serial) {}
};

// Makes sure the tween runner of the running engine exists (it is also made by the first
// tween). Safe to call any number of times.
void Init();

namespace detail {
Tween CreateTweener(TweenerSetup&& setup);

// The setup of a property of target reached through getter(Obj&) and setter(Obj&, T).
template <class T, class Obj, class Getter, class Setter>
TweenerSetup BoundSpec(Obj& target, Getter getter, Setter setter, const T& end, float duration) {
  TweenerSetup setup;
  setup.kind = ValueTraits<T>::kind;
  setup.get = [getter](Object* o, Value& out) { out = ValueTraits<T>::Pack(std::invoke(getter, static_cast<Obj&>(*o))); };
  setup.set = [setter](Object* o, const Value& in) { std::invoke(setter, static_cast<Obj&>(*o), ValueTraits<T>::Unpack(in)); };
  setup.end = ValueTraits<T>::Pack(end);
  setup.duration = duration;
  setup.target = &target;
  return setup;
}
}  // namespace detail

// --- generic tweens -----------------------------------------------------------------

// A property reached through getter() -> T and setter(T), T one of float, int32_t,
// Vector2, Vector3, Vector4, Color, Quaternion (slerped). The functions may capture what
// they need; give the tween a target (SetTarget) when they capture an object.
template <class Getter, class Setter, class T = std::remove_cvref_t<std::invoke_result_t<Getter&>>>
  requires detail::Tweenable<T> && std::is_invocable_v<Setter&, T>
Tween To(Getter getter, Setter setter, std::type_identity_t<T> end, float duration) {
  detail::TweenerSetup setup;
  setup.kind = detail::ValueTraits<T>::kind;
  setup.get = [getter](Object*, detail::Value& out) mutable { out = detail::ValueTraits<T>::Pack(getter()); };
  setup.set = [setter](Object*, const detail::Value& in) mutable { setter(detail::ValueTraits<T>::Unpack(in)); };
  setup.end = detail::ValueTraits<T>::Pack(end);
  setup.duration = duration;
  return detail::CreateTweener(std::move(setup));
}

// A property of target reached through getter(Obj&) -> T and setter(Obj&, T): member
// functions or lambdas without captures, so the tween holds no pointer of its own. The
// tween's target is `target`. How a module adds a one-line shortcut:
//   inline tween::Tween FadeTo(CanvasGroup& g, float alpha, float seconds) {
//     return tween::To(g, &CanvasGroup::alpha, &CanvasGroup::SetAlpha, alpha, seconds);
//   }
template <class Obj, class Getter, class Setter, class T = std::remove_cvref_t<std::invoke_result_t<Getter&, Obj&>>>
  requires std::is_base_of_v<Object, Obj> && detail::Tweenable<T> && std::is_invocable_v<Setter&, Obj&, T>
Tween To(Obj& target, Getter getter, Setter setter, std::type_identity_t<T> end, float duration) {
  return detail::CreateTweener(detail::BoundSpec<T>(target, std::move(getter), std::move(setter), end, duration));
}

// A value running from `from` to `to`, handed to onStep(T) at every update (count-ups of
// money texts). The last step is exactly `to`.
template <class T, class OnStep>
  requires detail::Tweenable<T> && std::is_invocable_v<OnStep&, T>
Tween FromTo(T from, std::type_identity_t<T> to, float duration, OnStep onStep) {
  detail::TweenerSetup setup;
  setup.kind = detail::ValueTraits<T>::kind;
  setup.set = [onStep](Object*, const detail::Value& in) mutable { onStep(detail::ValueTraits<T>::Unpack(in)); };
  setup.hasFrom = true;
  setup.from = detail::ValueTraits<T>::Pack(from);
  setup.end = detail::ValueTraits<T>::Pack(to);
  setup.duration = duration;
  return detail::CreateTweener(std::move(setup));
}

// Punches a float, Vector2 or Vector3 property of target (as To above): it swings out from
// its start value by `strength`, oscillates `vibrato` times (at least 1) with a shrinking
// swing, and ends exactly on its start value. elasticity 0..1: how far each swing goes
// past the start value on the opposite side (0: never; 1: as far as the swing before it).
template <class Obj, class Getter, class Setter, class T = std::remove_cvref_t<std::invoke_result_t<Getter&, Obj&>>>
  requires std::is_base_of_v<Object, Obj> && std::is_invocable_v<Setter&, Obj&, T> &&
           (std::is_same_v<T, float> || std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3>)
Tween Punch(Obj& target, Getter getter, Setter setter, std::type_identity_t<T> strength, float duration,
            int vibrato = 10, float elasticity = 1) {
  detail::TweenerSetup setup = detail::BoundSpec<T>(target, std::move(getter), std::move(setter), strength, duration);
  setup.shape = detail::Shape::Punch;
  setup.vibrato = vibrato;
  setup.elasticity = elasticity;
  return detail::CreateTweener(std::move(setup));
}

// Only the alpha of a Color property of target goes to `alpha`; its r, g, b are left as
// they are at each step (fades of a material's or an image's colour).
template <class Obj, class Getter, class Setter>
  requires std::is_base_of_v<Object, Obj> &&
           std::is_same_v<std::remove_cvref_t<std::invoke_result_t<Getter&, Obj&>>, Color> &&
           std::is_invocable_v<Setter&, Obj&, Color>
Tween FadeTo(Obj& target, Getter getter, Setter setter, float alpha, float duration) {
  detail::TweenerSetup setup =
      detail::BoundSpec<Color>(target, std::move(getter), std::move(setter), Color(0, 0, 0, alpha), duration);
  setup.shape = detail::Shape::AlphaOnly;
  return detail::CreateTweener(std::move(setup));
}

// --- Transform shortcuts (their target is the transform) ------------------------------

// World position, local position, local scale.
Tween MoveTo(Transform& t, Vector3 end, float duration);
Tween LocalMoveTo(Transform& t, Vector3 end, float duration);
Tween ScaleTo(Transform& t, Vector3 end, float duration);
Tween ScaleTo(Transform& t, float uniformEnd, float duration);
// World or local rotation to Euler angles in degrees (or a quaternion), along the shorter
// arc.
Tween RotateTo(Transform& t, Vector3 endEulerDegrees, float duration);
Tween RotateTo(Transform& t, Quaternion end, float duration);
Tween LocalRotateTo(Transform& t, Vector3 endEulerDegrees, float duration);
Tween LocalRotateTo(Transform& t, Quaternion end, float duration);
// Punches of the local scale and the local position (see Punch above).
Tween PunchScale(Transform& t, Vector3 strength, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchPosition(Transform& t, Vector3 strength, float duration, int vibrato = 10, float elasticity = 1);

// --- calls and sequences ------------------------------------------------------------

// Calls fn once after `delay` seconds: of unscaled time by default (it goes on while the
// time scale is 0), of scaled time with ignoreTimeScale = false. Kill it to cancel it;
// give it a target (SetTarget) when fn captures an object.
Tween DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale = true);
Sequence NewSequence();

// --- controls by target or id (top-level tweens; those inside sequences go with them);
// each returns how many tweens it reached ---
int Kill(const Object& target, bool complete = false);
int Kill(std::string_view id, bool complete = false);
int KillAll(bool complete = false);
int Complete(const Object& target);
int Complete(std::string_view id);
int Pause(const Object& target);
int Play(const Object& target);
int Restart(const Object& target, bool includeDelay = true);
// A tween of the target exists (and, unless alsoPaused, is playing).
bool IsTweening(const Object& target, bool alsoPaused = false);
// Tweens alive in the runner, sequences counting once (tests, benchmarks).
int ActiveCount();

}  // namespace cantoss::tween
