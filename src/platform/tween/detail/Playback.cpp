// How a tween moves along its timeline: delay, loops, eases, start values, the children of
// sequences, and the callbacks crossed on the way.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/Application.h"
#include "platform/engine/Transform.h"
#include "platform/tween/detail/EaseCurves.h"
#include "platform/tween/detail/TweenRunner.h"

namespace cantoss::tween {

using detail::kNoNode;
using detail::Node;
using detail::NodeKind;
using detail::Builtin;
using detail::Shape;
using detail::Value;
using detail::ValueKind;

namespace {

constexpr double kEps = detail::kTimeEpsilon;

int Components(ValueKind kind) {
  switch (kind) {
    case ValueKind::Float:
    case ValueKind::Int: return 1;
    case ValueKind::Vector2: return 2;
    case ValueKind::Vector3: return 3;
    default: return 4;
  }
}

// The punch's swing at eased time t (0..1): 2 * vibrato - 1 half-swings, the first out
// along the strength, each one shorter than the last, those against the strength scaled by
// elasticity. 0 at both ends.
double PunchWave(double t, int vibrato, double elasticity) {
  if (t <= 0.0 || t >= 1.0) return 0.0;
  const int halves = 2 * vibrato - 1;
  const double x = t * halves;
  const int i = std::min(static_cast<int>(x), halves - 1);
  const double side = (i % 2 == 0) ? 1.0 : -elasticity;
  const double amplitude = static_cast<double>(halves - i) / halves;
  return side * amplitude * std::sin(std::numbers::pi_v<float> * static_cast<float>(x - i));
}

Quaternion ToQuaternion(const Value& v) {
  return {static_cast<float>(v.v[0]), static_cast<float>(v.v[1]), static_cast<float>(v.v[2]), static_cast<float>(v.v[3])};
}

}  // namespace

// --- loops ------------------------------------------------------------------------------

int64_t TweenRunner::EffectiveLoops(const Node& n) const {
  if (n.loops >= 0) return std::max<int64_t>(1, n.loops);
  return n.stopLoop;
}

TweenRunner::Locus TweenRunner::Locate(const Node& n, double play) const {
  const double length = n.duration;
  const int64_t loops = EffectiveLoops(n);
  const bool yoyo = n.loopType == LoopType::Yoyo;
  // A timeline of no length ends as soon as it begins, whatever its loops.
  if (!(length > 0)) return {0, 0, false, true};
  if (loops >= 0 && play >= length * static_cast<double>(loops) - kEps) {
    const int64_t last = loops - 1;
    return {last, length, yoyo && (last & 1) != 0, true};
  }
  play = std::max(0.0, play);
  if (n.cachedLoop < 0 || play < n.cachedLoopStart || play >= n.cachedLoopStart + length) {
    // play >= 0, so the cast is the floor.
    int64_t loop = static_cast<int64_t>(play / length);
    if (loops >= 0) loop = std::min(loop, loops - 1);
    n.cachedLoop = loop;
    n.cachedLoopStart = static_cast<double>(loop) * length;
  }
  const double local = std::clamp(play - n.cachedLoopStart, 0.0, length);
  return {n.cachedLoop, local, yoyo && (n.cachedLoop & 1) != 0, false};
}

int64_t TweenRunner::Finished(const Node& n, const Locus& at) const {
  if (at.done) return std::max<int64_t>(1, EffectiveLoops(n));
  return at.loop;
}

double TweenRunner::PlayTime(const Node& n) const { return std::max(0.0, n.elapsed - n.delay); }

int64_t TweenRunner::FinishedLoops(const Node& n) const {
  if (n.elapsed < n.delay - kEps) return 0;
  return Finished(n, Locate(n, n.elapsed - n.delay));
}

// --- values -----------------------------------------------------------------------------

double TweenRunner::EaseRatio(const Node& n, double ratio) const {
  if (n.hasCurve) return n.x->curve(static_cast<float>(ratio));
  if (n.ease == Ease::Linear) return ratio;
  float param = n.easeParam;
  if (param < 0) {
    param = (n.ease >= Ease::InElastic && n.ease <= Ease::InOutElastic) ? Ease::kDefaultAmplitude : Ease::kDefaultOvershoot;
  }
  return detail::EvaluateEase(n.ease, static_cast<float>(ratio), param, n.easePeriod);
}

Object* TweenRunner::TargetOf(const Node& n, bool& alive) const {
  alive = true;
  if (n.target.index == 0) return nullptr;
  if (&n == _resolvedFor) return _resolvedTarget;
  Object* target = cantoss::detail::ResolveHandle(n.target);
  alive = IsAlive(target);
  return alive ? target : nullptr;
}

namespace {

void ReadBuiltin(Builtin b, Object* target, Value& out) {
  auto& t = *static_cast<Transform*>(target);
  switch (b) {
    case Builtin::Position: out = detail::ValueTraits<Vector3>::Pack(t.position()); break;
    case Builtin::LocalPosition: out = detail::ValueTraits<Vector3>::Pack(t.localPosition()); break;
    case Builtin::LocalScale: out = detail::ValueTraits<Vector3>::Pack(t.localScale()); break;
    case Builtin::Rotation: out = detail::ValueTraits<Quaternion>::Pack(t.rotation()); break;
    case Builtin::LocalRotation: out = detail::ValueTraits<Quaternion>::Pack(t.localRotation()); break;
    case Builtin::None: break;
  }
}

void WriteBuiltin(Builtin b, Object* target, const Value& in) {
  auto& t = *static_cast<Transform*>(target);
  switch (b) {
    case Builtin::Position: t.SetPosition(detail::ValueTraits<Vector3>::Unpack(in)); break;
    case Builtin::LocalPosition: t.SetLocalPosition(detail::ValueTraits<Vector3>::Unpack(in)); break;
    case Builtin::LocalScale: t.SetLocalScale(detail::ValueTraits<Vector3>::Unpack(in)); break;
    case Builtin::Rotation: t.SetRotation(detail::ValueTraits<Quaternion>::Unpack(in)); break;
    case Builtin::LocalRotation: t.SetLocalRotation(detail::ValueTraits<Quaternion>::Unpack(in)); break;
    case Builtin::None: break;
  }
}

}  // namespace

void TweenRunner::Initialize(Node& n) {
  n.initialized = true;
  if (n.builtin == Builtin::None && !n.set) return;
  bool alive;
  Object* target = TargetOf(n, alive);
  if (!alive) return;
  if (n.builtin != Builtin::None) {
    ReadBuiltin(n.builtin, target, n.start);
  } else if (n.x->get) {
    n.x->get(target, n.start);
  }
  const int count = Components(n.valueKind);
  switch (n.shape) {
    case Shape::Punch:
      n.end = n.start;
      break;
    case Shape::AlphaOnly:
      n.end = n.start;
      n.end.v[3] = n.relative ? n.start.v[3] + n.input.v[3] : n.input.v[3];
      break;
    case Shape::To:
      if (!n.relative) {
        n.end = n.input;
      } else if (n.valueKind == ValueKind::Rotation) {
        n.end = detail::ValueTraits<Quaternion>::Pack(ToQuaternion(n.start) * ToQuaternion(n.input));
      } else {
        for (int c = 0; c < count; ++c) n.end.v[c] = n.start.v[c] + n.input.v[c];
      }
      break;
  }
  if (n.valueKind == ValueKind::Rotation) {
    float d = Quaternion::Dot(ToQuaternion(n.start), ToQuaternion(n.end));
    n.arcSign = d < 0 ? -1.0f : 1.0f;
    d = std::min(std::fabs(d), 1.0f);
    n.arcAngle = std::acos(d);
    const float sin = std::sin(n.arcAngle);
    n.arcInvSin = d > 0.9995f ? 0.0f : 1.0f / sin;
    n.arcCot = d > 0.9995f ? 0.0f : d / sin;
  }
}

namespace {

// Spherical interpolation along the arc Initialize measured; t may leave 0..1 (overshooting
// eases), which carries on along the same great circle.
Value Slerp(const Node& n, double e) {
  const float t = static_cast<float>(e);
  const Quaternion a = ToQuaternion(n.start), b = ToQuaternion(n.end);
  if (n.arcInvSin == 0.0f) {
    const float wa = 1.0f - t, wb = t * n.arcSign;
    return detail::ValueTraits<Quaternion>::Pack(Quaternion::Normalize(
        {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}));
  }
  // sin((1 - t) angle) = sin(angle) cos(t angle) - cos(angle) sin(t angle): one sincos.
  const float s = std::sin(t * n.arcAngle), c = std::cos(t * n.arcAngle);
  const float wa = c - n.arcCot * s;
  const float wb = s * n.arcInvSin * n.arcSign;
  // Unit start and end on a great circle: the result is unit without normalising.
  return detail::ValueTraits<Quaternion>::Pack(
      {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

}  // namespace

void TweenRunner::Apply(Node& n, double ratio) {
  if (n.builtin == Builtin::None && !n.set) return;
  bool alive;
  Object* target = TargetOf(n, alive);
  if (!alive) return;
  const double e = EaseRatio(n, ratio);
  // All four components every time (unused ones are 0 and stay 0): no branch on the kind.
  Value v;
  if (n.shape == Shape::Punch) {
    const double w = ratio >= 1.0 ? 0.0 : PunchWave(e, n.vibrato, n.elasticity);
    if (w == 0.0) {
      v = n.start;
    } else {
      for (int c = 0; c < 4; ++c) v.v[c] = n.start.v[c] + n.input.v[c] * w;
    }
  } else if (e == 1.0) {
    v = n.end;
  } else if (e == 0.0) {
    v = n.start;
  } else if (n.valueKind == ValueKind::Rotation) {
    v = Slerp(n, e);
  } else {
    for (int c = 0; c < 4; ++c) v.v[c] = n.start.v[c] + (n.end.v[c] - n.start.v[c]) * e;
  }
  if (n.builtin != Builtin::None) {
    WriteBuiltin(n.builtin, target, v);
    return;
  }
  if (n.shape == Shape::AlphaOnly) {
    Value live;
    n.x->get(target, live);
    live.v[3] = v.v[3];
    v = live;
  }
  n.set(target, v);
}

bool TweenRunner::Fire(Node& n, std::function<void()> detail::NodeExtra::*slot, uint8_t bit, uint32_t version) {
  if ((n.callbacks & bit) == 0) return true;
  std::function<void()>& stored = n.x->*slot;
  if (!stored || Application::isQuitting()) return true;
  _resolvedFor = nullptr;
  // Called from a local: the callback may replace itself (or kill the tween) safely.
  std::function<void()> fn = std::move(stored);
  stored = nullptr;
  fn();
  // Put back unless the callback set another one or cleared it.
  if (!(n.x->*slot) && (n.callbacks & bit) != 0) n.x->*slot = std::move(fn);
  return n.version == version && !n.killed;
}

// --- timelines --------------------------------------------------------------------------

bool TweenRunner::Render(Node& n, double e, bool fire) {
  n.reached = true;
  return n.kind == NodeKind::Sequence ? RenderSequence(n, e, fire) : RenderTweener(n, e, fire);
}

// The per-frame path of nearly every tween: flattened, so that locating, easing and
// applying cost no calls of their own.
[[gnu::flatten]] bool TweenRunner::RenderTweener(Node& n, double e, bool fire) {
  const uint32_t version = n.version;
  const double previous = n.elapsed;
  n.elapsed = e;
  if (e < n.delay - kEps) {
    // Inside the delay, or back in it (Restart, a sequence running backwards).
    if (n.initialized && previous >= n.delay - kEps) Apply(n, 0.0);
    n.completed = false;
    return true;
  }
  if (!n.initialized) Initialize(n);
  if (fire && !n.playStarted) {
    n.playStarted = true;
    if ((n.callbacks & detail::kOnStart) && !Fire(n, &detail::NodeExtra::onStart, detail::kOnStart, version)) return false;
  }
  const Locus now = Locate(n, e - n.delay);
  double ratio = n.duration > 0 ? now.local / n.duration : 1.0;
  if (now.backward) ratio = 1.0 - ratio;
  Apply(n, ratio);
  if (!fire) {
    n.completed = now.done;
    return true;
  }
  if (n.callbacks & detail::kOnStepComplete) {
    const int64_t before = previous < n.delay - kEps ? 0 : Finished(n, Locate(n, previous - n.delay));
    const int64_t after = Finished(n, now);
    for (int64_t i = before; i < after; ++i) {
      if (!Fire(n, &detail::NodeExtra::onStepComplete, detail::kOnStepComplete, version)) return false;
    }
  }
  if ((n.callbacks & detail::kOnUpdate) && !Fire(n, &detail::NodeExtra::onUpdate, detail::kOnUpdate, version)) return false;
  if (!now.done) {
    n.completed = false;
  } else if (!n.completed) {
    n.completed = true;
    if (!Fire(n, &detail::NodeExtra::call, detail::kCall, version)) return false;
    if (!Fire(n, &detail::NodeExtra::onComplete, detail::kOnComplete, version)) return false;
  }
  return true;
}

double TweenRunner::TimelinePosition(const Node& s, const Locus& at) const {
  if (!(s.duration > 0)) return 0.0;
  double ratio = at.local / s.duration;
  if (at.backward) ratio = 1.0 - ratio;
  return s.duration * EaseRatio(s, ratio);
}

bool TweenRunner::RenderSequence(Node& s, double e, bool fire) {
  const uint32_t version = s.version;
  s.elapsed = e;
  if (e < s.delay - kEps) {
    if (s.x->seqPosition >= 0 && !MoveChildren(s, s.x->seqPosition, -1.0, false)) return false;
    s.x->seqPosition = -1.0;
    s.x->seqLoop = 0;
    s.completed = false;
    return true;
  }
  s.initialized = true;  // its timeline is fixed from here on
  if (fire && !s.playStarted) {
    s.playStarted = true;
    if ((s.callbacks & detail::kOnStart) && !Fire(s, &detail::NodeExtra::onStart, detail::kOnStart, version)) return false;
  }
  const Locus now = Locate(s, e - s.delay);
  const double target = TimelinePosition(s, now);

  if (!fire || now.loop < s.x->seqLoop) {
    // A jump: every child back to its start (latest first), then forward to the target in
    // timeline order, so that tweens of one property leave the latest value in place.
    if (s.x->seqPosition >= 0 && !MoveChildren(s, s.x->seqPosition, -1.0, false)) return false;
    if (!MoveChildren(s, -1.0, target, false)) return false;
    s.x->seqLoop = now.loop;
    s.x->seqPosition = target > 0 ? target : -1.0;
    s.completed = now.done;
    return true;
  }

  if (now.loop > s.x->seqLoop) {
    // Finish the loop it is in, then run the loops crossed since (a long frame over a
    // short sequence); a restarting loop rewinds its children silently first.
    const bool yoyo = s.loopType == LoopType::Yoyo;
    for (int64_t loop = s.x->seqLoop; loop < now.loop; ++loop) {
      const bool backward = yoyo && (loop & 1) != 0;
      if (!MoveChildren(s, s.x->seqPosition, backward ? 0.0 : s.duration, true)) return false;
      s.x->seqPosition = backward ? 0.0 : s.duration;
      if ((s.callbacks & detail::kOnStepComplete) && !Fire(s, &detail::NodeExtra::onStepComplete, detail::kOnStepComplete, version)) return false;
      s.x->seqLoop = loop + 1;
      if (!yoyo) {
        if (!MoveChildren(s, s.x->seqPosition, -1.0, false)) return false;
        s.x->seqPosition = -1.0;
      }
    }
  }
  if (!MoveChildren(s, s.x->seqPosition, target, true)) return false;
  s.x->seqPosition = target;
  if ((s.callbacks & detail::kOnUpdate) && !Fire(s, &detail::NodeExtra::onUpdate, detail::kOnUpdate, version)) return false;
  if (!now.done) {
    s.completed = false;
  } else if (!s.completed) {
    s.completed = true;
    if ((s.callbacks & detail::kOnStepComplete) && !Fire(s, &detail::NodeExtra::onStepComplete, detail::kOnStepComplete, version)) return false;
    if ((s.callbacks & detail::kOnComplete) && !Fire(s, &detail::NodeExtra::onComplete, detail::kOnComplete, version)) return false;
  }
  return true;
}

// Moves the children of s from timeline position `from` to `to` (-1: before the start).
// Forward, items run in timeline order and a callback fires when the move passes it;
// backward, in reverse order, and callbacks fire as they are passed again.
bool TweenRunner::MoveChildren(Node& s, double from, double to, bool fire) {
  const uint32_t version = s.version;
  auto stillOurs = [&] { return s.version == version && !s.killed; };
  // Fixed while the sequence plays (Add refuses a sequence that has begun).
  std::vector<detail::SequenceItem>& items = s.x->items;
  if (to >= from) {
    for (size_t i = 0; i < items.size(); ++i) {
      detail::SequenceItem& item = items[i];
      const double at = item.start - kEps;
      if (item.node == kNoNode) {
        if (fire && from < at && at <= to) {
          // The timeline is fixed once playing, so the item stays put during the call.
          _resolvedFor = nullptr;
          if (!Application::isQuitting()) item.callback();
          if (!stillOurs()) return false;
        }
        continue;
      }
      if (to < at) continue;
      Node& child = At(item.node);
      const double local = std::clamp(to - item.start, 0.0, item.span);
      if (child.reached && local == child.elapsed) continue;
      Render(child, local, fire);
      if (!stillOurs()) return false;
    }
  } else {
    for (size_t i = items.size(); i-- > 0;) {
      detail::SequenceItem& item = items[i];
      // Mirrored: a callback at the turning point of a yoyo fires once, not twice.
      const double at = item.start + kEps;
      if (item.node == kNoNode) {
        if (fire && to < at && at <= from) {
          _resolvedFor = nullptr;
          if (!Application::isQuitting()) item.callback();
          if (!stillOurs()) return false;
        }
        continue;
      }
      Node& child = At(item.node);
      if (!child.reached) continue;
      const double local = std::clamp(to - item.start, 0.0, item.span);
      if (local == child.elapsed) continue;
      Render(child, local, fire);
      if (!stillOurs()) return false;
    }
  }
  return true;
}

}  // namespace cantoss::tween
