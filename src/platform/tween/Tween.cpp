/*
 * Puts the public tween API on top of TweenRunner, which owns the work of playing. A handle is
 * resolved to its Node afresh on every call; settings then write fields of that node, while
 * controls ask the runner to act on it. Creation functions fill a TweenerSetup and pass it to
 * CreateTweener, which makes the runner if needed. Controls by target or id pair a predicate with
 * an operation and let the runner walk its nodes.
 */
#include "platform/tween/Tween.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/tween/detail/TweenRunner.h"

namespace cantoss::tween {

using detail::Node;

namespace {

// The live node of a handle, or nullptr (empty handle, killed tween, no engine).
Node* Live(const Tween& t, TweenRunner*& runner) {
  // Written even when no node is found, and may be null, so callers use the runner only after
  // checking the returned node.
  runner = TweenRunner::Current();
  return runner != nullptr ? runner->Resolve(t) : nullptr;
}

// Runs fn at once and at most once, which is why the lambdas below may capture by reference and
// move from their setter's arguments. On a dead handle fn is not run and the argument is dropped,
// yet the setter still returns *this, so a chain goes on harmlessly.
template <class Fn>
void WithNode(const Tween& t, Fn&& fn) {
  TweenRunner* runner = nullptr;
  if (Node* n = Live(t, runner)) fn(*runner, *n);
}

}  // namespace

// --- settings ---------------------------------------------------------------------------

Tween& Tween::SetDelay(float seconds) {
  WithNode(*this, [&](TweenRunner&, Node& n) { n.delay = std::max(0.0f, seconds); });
  return *this;
}

Tween& Tween::SetEase(Ease::Type ease) {
  WithNode(*this, [&](TweenRunner&, Node& n) {
    n.ease = ease;
    // The overload below clamps its parameter to 0 or more, so -1 cannot be confused with a value
    // somebody passed.
    n.easeParam = -1;
    n.easePeriod = Ease::kDefaultPeriod;
    // Choosing a named ease drops an earlier custom curve. The curve and hasCurve have to change
    // together, here and in the other overloads.
    n.x->curve = nullptr;
    n.hasCurve = false;
  });
  return *this;
}

Tween& Tween::SetEase(Ease::Type ease, float overshootOrAmplitude, float period) {
  WithNode(*this, [&](TweenRunner&, Node& n) {
    n.ease = ease;
    n.easeParam = std::max(0.0f, overshootOrAmplitude);
    n.easePeriod = std::max(0.0f, period);
    n.x->curve = nullptr;
    n.hasCurve = false;
  });
  return *this;
}

Tween& Tween::SetEase(EaseCurve curve) {
  WithNode(*this, [&](TweenRunner&, Node& n) {
    // Read before the move, because a moved-from std::function has an unspecified state. An empty
    // curve turns hasCurve off and leaves n.ease as it was set before.
    n.hasCurve = static_cast<bool>(curve);
    n.x->curve = std::move(curve);
  });
  return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
  return SetEase(EaseCurve([curve](float t) { return curve.Evaluate(t); }));
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  WithNode(*this, [&](TweenRunner&, Node& n) {
    // Folds every negative count into -1 and lifts 0 to 1: -5 becomes -1, 0 becomes 1, 3 stays 3.
    // Duration relies on a negative count meaning endless.
    n.loops = loops < 0 ? -1 : std::max(1, loops);
    n.loopType = type;
  });
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  WithNode(*this, [&](TweenRunner&, Node& n) { n.autoKill = autoKill; });
  return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
  WithNode(*this, [&](TweenRunner&, Node& n) { n.unscaled = ignoreTimeScale; });
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  WithNode(*this, [&](TweenRunner&, Node& n) { n.relative = relative; });
  return *this;
}

Tween& Tween::SetId(std::string id) {
  WithNode(*this, [&](TweenRunner&, Node& n) { n.x->id = std::move(id); });
  return *this;
}

Tween& Tween::SetTarget(const Object* target) {
  // Null stores an empty id, which unties the tween from the object it had before.
  WithNode(*this, [&](TweenRunner&, Node& n) { n.target = target != nullptr ? target->handle() : cantoss::detail::HandleId{}; });
  return *this;
}

Tween& Tween::SetTimeScale(float scale) {
  // Clamped at 0, so a negative scale freezes the tween instead of running it backwards.
  WithNode(*this, [&](TweenRunner&, Node& n) { n.timeScale = std::max(0.0f, scale); });
  return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
  WithNode(*this, [&](TweenRunner&, Node& n) {
    // The bit in n.callbacks records whether a function is stored, so the two must be updated
    // together. It is worked out before fn is moved away, and passing an empty function clears it.
    // OnUpdate, OnStepComplete and OnComplete below follow the same order with their own bits.
    n.callbacks = fn ? (n.callbacks | detail::kOnStart) : (n.callbacks & ~detail::kOnStart);
    n.x->onStart = std::move(fn);
  });
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
  WithNode(*this, [&](TweenRunner&, Node& n) {
    n.callbacks = fn ? (n.callbacks | detail::kOnUpdate) : (n.callbacks & ~detail::kOnUpdate);
    n.x->onUpdate = std::move(fn);
  });
  return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> fn) {
  WithNode(*this, [&](TweenRunner&, Node& n) {
    n.callbacks = fn ? (n.callbacks | detail::kOnStepComplete) : (n.callbacks & ~detail::kOnStepComplete);
    n.x->onStepComplete = std::move(fn);
  });
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  WithNode(*this, [&](TweenRunner&, Node& n) {
    n.callbacks = fn ? (n.callbacks | detail::kOnComplete) : (n.callbacks & ~detail::kOnComplete);
    n.x->onComplete = std::move(fn);
  });
  return *this;
}

Tween& Tween::OnKill(std::function<void()> fn) {
  // Unlike the callbacks above, this one has no bit to keep in step.
  WithNode(*this, [&](TweenRunner&, Node& n) { n.x->onKill = std::move(fn); });
  return *this;
}

// --- control ----------------------------------------------------------------------------

void Tween::Play() {
  WithNode(*this, [](TweenRunner& r, Node& n) { r.Play(n); });
}

void Tween::Pause() {
  WithNode(*this, [](TweenRunner& r, Node& n) { r.Pause(n); });
}

void Tween::TogglePause() {
  // Decides by the paused flag alone, so a completed tween that is not paused gets Pause, not
  // Play.
  WithNode(*this, [](TweenRunner& r, Node& n) { n.paused ? r.Play(n) : r.Pause(n); });
}

void Tween::Restart(bool includeDelay) {
  WithNode(*this, [&](TweenRunner& r, Node& n) { r.Restart(n, includeDelay); });
}

void Tween::Rewind() {
  WithNode(*this, [](TweenRunner& r, Node& n) { r.Rewind(n); });
}

void Tween::Complete() {
  WithNode(*this, [](TweenRunner& r, Node& n) { r.Complete(n); });
}

void Tween::Kill(bool complete) {
  // Completing and killing are a single runner call, since completing can already kill the tween
  // through auto-kill, and n should not be used here after that.
  WithNode(*this, [&](TweenRunner& r, Node& n) { r.Kill(n, complete); });
}

void Tween::Goto(float seconds, bool andPlay) {
  WithNode(*this, [&](TweenRunner& r, Node& n) { r.Goto(n, seconds, andPlay); });
}

// --- state ------------------------------------------------------------------------------

bool Tween::IsActive() const {
  TweenRunner* runner = nullptr;
  return Live(*this, runner) != nullptr;
}

bool Tween::IsPlaying() const {
  TweenRunner* runner = nullptr;
  const Node* n = Live(*this, runner);
  // Asks the runner instead of reading n->paused, because a tween inside a sequence plays as its
  // sequence does.
  return n != nullptr && runner->IsPlaying(*n);
}

bool Tween::IsComplete() const {
  TweenRunner* runner = nullptr;
  const Node* n = Live(*this, runner);
  // A killed tween reads false, so with auto-kill on a finished tween does not stay complete. Code
  // that polls this needs SetAutoKill(false).
  return n != nullptr && n->completed;
}

float Tween::Duration(bool includeLoops) const {
  TweenRunner* runner = nullptr;
  const Node* n = Live(*this, runner);
  if (n == nullptr) return 0;
  if (!includeLoops) return static_cast<float>(n->duration);
  // Must come before the multiplication: a 0.5 s endless tween would otherwise give 0.5 * -1 =
  // -0.5. With 3 loops the same tween gives 1.5. The time scale is not counted in.
  if (n->loops < 0) return -1;
  return static_cast<float>(n->duration * n->loops);
}

float Tween::Elapsed() const {
  TweenRunner* runner = nullptr;
  const Node* n = Live(*this, runner);
  return n != nullptr ? static_cast<float>(runner->PlayTime(*n)) : 0.0f;
}

int Tween::CompletedLoops() const {
  TweenRunner* runner = nullptr;
  const Node* n = Live(*this, runner);
  return n != nullptr ? static_cast<int>(runner->FinishedLoops(*n)) : 0;
}

// --- sequences --------------------------------------------------------------------------

Sequence& Sequence::Append(Tween t) {
  // A time of -1.0 means that none was given: the runner then places t at the end of the timeline,
  // or, with the last argument true as in Join, at the start of the tween added last.
  if (TweenRunner* r = TweenRunner::Current()) r->Add(*this, t, -1.0, false);
  return *this;
}

Sequence& Sequence::Join(Tween t) {
  if (TweenRunner* r = TweenRunner::Current()) r->Add(*this, t, -1.0, true);
  return *this;
}

Sequence& Sequence::Insert(float seconds, Tween t) {
  // The clamp keeps a negative time from passing for the -1.0 of Append: Insert(-2, t) puts t at
  // 0.
  if (TweenRunner* r = TweenRunner::Current()) r->Add(*this, t, std::max(0.0f, seconds), false);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (TweenRunner* r = TweenRunner::Current()) r->AddInterval(*this, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (TweenRunner* r = TweenRunner::Current()) r->AddCallback(*this, -1.0, std::move(fn));
  return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> fn) {
  if (TweenRunner* r = TweenRunner::Current()) r->AddCallback(*this, std::max(0.0f, seconds), std::move(fn));
  return *this;
}

// --- creation ---------------------------------------------------------------------------

void Init() { TweenRunner::Get(); }

// Without an engine the result is an empty handle, so callers can chain settings on it without a
// check. Get makes the runner when there is none, whereas the handle calls above use Current,
// which can return null.
Tween detail::CreateTweener(TweenerSetup&& setup) {
  if (Engine::TryCurrent() == nullptr) return {};
  return TweenRunner::Get().CreateTweener(std::move(setup));
}

// Without an engine fn is dropped and never called.
Tween DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale) {
  if (Engine::TryCurrent() == nullptr) return {};
  return TweenRunner::Get().CreateCall(delay, std::move(fn), ignoreTimeScale);
}

Sequence NewSequence() {
  if (Engine::TryCurrent() == nullptr) return {};
  return TweenRunner::Get().CreateSequence();
}

// --- Transform shortcuts ----------------------------------------------------------------

namespace {

// The runner sets these properties itself: a frame of a transform tween makes no call
// through a std::function.
Tween TransformTween(Transform& t, detail::Builtin builtin, detail::ValueKind kind, detail::Value end, float duration,
                     detail::Shape shape = detail::Shape::To, int vibrato = 10, float elasticity = 1) {
  detail::TweenerSetup setup;
  setup.kind = kind;
  setup.shape = shape;
  setup.builtin = builtin;
  setup.end = end;
  setup.duration = duration;
  // No other pointer to the transform is stored. The target is both the object whose property the
  // runner sets and the guard that ends the tween when that object is destroyed, so get and set
  // stay empty.
  setup.target = &t;
  setup.vibrato = vibrato;
  setup.elasticity = elasticity;
  return detail::CreateTweener(std::move(setup));
}

// The kind travels separately from the packed value, so each shortcut must pair them rightly: a
// Vector3 with ValueKind::Vector3, a Quaternion with ValueKind::Rotation.
detail::Value Pack(Vector3 v) { return detail::ValueTraits<Vector3>::Pack(v); }
detail::Value Pack(Quaternion q) { return detail::ValueTraits<Quaternion>::Pack(q); }

}  // namespace

Tween MoveTo(Transform& t, Vector3 end, float duration) {
  return TransformTween(t, detail::Builtin::Position, detail::ValueKind::Vector3, Pack(end), duration);
}
Tween LocalMoveTo(Transform& t, Vector3 end, float duration) {
  return TransformTween(t, detail::Builtin::LocalPosition, detail::ValueKind::Vector3, Pack(end), duration);
}
Tween ScaleTo(Transform& t, Vector3 end, float duration) {
  return TransformTween(t, detail::Builtin::LocalScale, detail::ValueKind::Vector3, Pack(end), duration);
}
Tween ScaleTo(Transform& t, float uniformEnd, float duration) {
  return ScaleTo(t, Vector3(uniformEnd, uniformEnd, uniformEnd), duration);
}
Tween RotateTo(Transform& t, Vector3 endEulerDegrees, float duration) {
  // The angles become an orientation before the tween starts, so whole turns are lost. From no
  // rotation, (0, 360, 0) does not spin at all, and (0, 270, 0) turns 90 degrees the other way.
  return RotateTo(t, Quaternion::Euler(endEulerDegrees), duration);
}
Tween RotateTo(Transform& t, Quaternion end, float duration) {
  return TransformTween(t, detail::Builtin::Rotation, detail::ValueKind::Rotation, Pack(end), duration);
}
Tween LocalRotateTo(Transform& t, Vector3 endEulerDegrees, float duration) {
  return LocalRotateTo(t, Quaternion::Euler(endEulerDegrees), duration);
}
Tween LocalRotateTo(Transform& t, Quaternion end, float duration) {
  return TransformTween(t, detail::Builtin::LocalRotation, detail::ValueKind::Rotation, Pack(end), duration);
}
Tween PunchScale(Transform& t, Vector3 strength, float duration, int vibrato, float elasticity) {
  // For a punch the end value carries the strength, an offset and not a scale to reach: from a
  // scale of 1, a strength of 0.2 swings out towards 1.2 and finishes back at 1.
  return TransformTween(t, detail::Builtin::LocalScale, detail::ValueKind::Vector3, Pack(strength), duration,
                        detail::Shape::Punch, vibrato, elasticity);
}
Tween PunchPosition(Transform& t, Vector3 strength, float duration, int vibrato, float elasticity) {
  return TransformTween(t, detail::Builtin::LocalPosition, detail::ValueKind::Vector3, Pack(strength), duration,
                        detail::Shape::Punch, vibrato, elasticity);
}

// --- by target or id --------------------------------------------------------------------

namespace {

// Hands op the runner as well as the node, since the operations are runner methods. It looks the
// runner up with Current, so a control called before any tween exists creates nothing and returns
// 0.
int ForEach(const std::function<bool(const Node&)>& pred, const std::function<void(TweenRunner&, Node&)>& op) {
  TweenRunner* r = TweenRunner::Current();
  if (r == nullptr) return 0;
  return r->ForEach(pred, [&](Node& n) { op(*r, n); });
}

std::function<bool(const Node&)> OfTarget(const Object& target) {
  // The id is copied out so that the predicate never touches the object: completing or killing a
  // tween runs callbacks, and one of them may destroy the target during the walk.
  const cantoss::detail::HandleId id = target.handle();
  // An id with index 0 matches nothing, which keeps tweens that carry an empty id from being taken
  // for tweens of such an object.
  return [id](const Node& n) { return id.index != 0 && n.target == id; };
}

std::function<bool(const Node&)> OfId(std::string_view id) {
  // Owns a copy of the text for the same reason: a callback could free the string behind the view.
  return [id = std::string(id)](const Node& n) { return n.x->id == id; };
}

}  // namespace

int Kill(const Object& target, bool complete) {
  return ForEach(OfTarget(target), [&](TweenRunner& r, Node& n) { r.Kill(n, complete); });
}
int Kill(std::string_view id, bool complete) {
  return ForEach(OfId(id), [&](TweenRunner& r, Node& n) { r.Kill(n, complete); });
}
int KillAll(bool complete) {
  return ForEach([](const Node&) { return true; }, [&](TweenRunner& r, Node& n) { r.Kill(n, complete); });
}
int Complete(const Object& target) {
  return ForEach(OfTarget(target), [](TweenRunner& r, Node& n) { r.Complete(n); });
}
int Complete(std::string_view id) {
  return ForEach(OfId(id), [](TweenRunner& r, Node& n) { r.Complete(n); });
}
int Pause(const Object& target) {
  return ForEach(OfTarget(target), [](TweenRunner& r, Node& n) { r.Pause(n); });
}
int Play(const Object& target) {
  return ForEach(OfTarget(target), [](TweenRunner& r, Node& n) { r.Play(n); });
}
int Restart(const Object& target, bool includeDelay) {
  // Reaches only tweens that are still alive, so a finished one can be replayed this way only if
  // its auto-kill was off.
  return ForEach(OfTarget(target), [&](TweenRunner& r, Node& n) { r.Restart(n, includeDelay); });
}

bool IsTweening(const Object& target, bool alsoPaused) {
  TweenRunner* r = TweenRunner::Current();
  if (r == nullptr) return false;
  const auto ofTarget = OfTarget(target);
  bool found = false;
  // Goes to the runner directly because the predicate itself needs it for IsPlaying. The walk
  // cannot be stopped from here, so once found is set the predicate just refuses the remaining
  // nodes cheaply. With alsoPaused any live tween of the target counts, even a completed one kept
  // by SetAutoKill(false).
  r->ForEach([&](const Node& n) { return !found && ofTarget(n) && (alsoPaused || r->IsPlaying(n)); },
             [&](Node&) { found = true; });
  return found;
}

int ActiveCount() {
  const TweenRunner* r = TweenRunner::Current();
  return r != nullptr ? r->ActiveCount() : 0;
}

}  // namespace cantoss::tween
