/*
 * Samples a cubic curve through time-ordered keys and edits those keys without breaking their
 * order. Evaluate settles the degenerate cases first, folds an outside time into the keyed span,
 * finds the segment by binary search and hands it to the Hermite or the weighted form. Both forms
 * divide by the segment's length, so they rely on that search to give two keys with different
 * times.
 */
#include "platform/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace cantoss {

namespace {

// Where `time` falls inside [start, end] under the given wrap mode; only called for a time
// outside that span, which is longer than 0.
float Wrap(float time, float start, float end, AnimationCurve::WrapMode mode) {
  const float span = end - start;
  switch (mode) {
    case AnimationCurve::WrapMode::Clamp: return time < start ? start : end;
    case AnimationCurve::WrapMode::Loop: {
      // fmod keeps the sign of its first operand, so times before the span need one shift up: over
      // 0..1, -0.25 becomes 0.75.
      float u = std::fmod(time - start, span);
      if (u < 0) u += span;
      return start + u;
    }
    case AnimationCurve::WrapMode::PingPong: {
      // One period is there and back, twice the span. Over 0..2, time 3 gives u = 3, past the
      // turn, and folds to 4 - 3 = 1.
      float u = std::fmod(time - start, 2 * span);
      if (u < 0) u += 2 * span;
      return start + (u > span ? 2 * span - u : u);
    }
  }
  return start;
}

float Hermite(const Keyframe& a, const Keyframe& b, float time) {
  const float dt = b.time - a.time;
  const float s = (time - a.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  // Tangents are slopes per time unit while s runs 0..1, so they are scaled by the segment's
  // length.
  const float m0 = a.outTangent * dt;
  const float m1 = b.inTangent * dt;
  return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * m1;
}

float Bezier(float p0, float p1, float p2, float p3, float u) {
  const float v = 1 - u;
  return v * v * v * p0 + 3 * v * v * u * p1 + 3 * v * u * u * p2 + u * u * u * p3;
}

float BezierSlope(float p0, float p1, float p2, float p3, float u) {
  const float v = 1 - u;
  return 3 * v * v * (p1 - p0) + 6 * v * u * (p2 - p1) + 3 * u * u * (p3 - p2);
}

// The weighted form: handles at a share of the segment's time along each tangent. With
// weights in 0..1 the handles' times stay inside the segment, so the time of the curve
// rises with its parameter and one parameter answers each time; Newton's steps find it,
// kept inside a shrinking bracket so that a flat spot cannot throw them out.
float WeightedBezier(const Keyframe& a, const Keyframe& b, float time) {
  const float dt = b.time - a.time;
  const float w0 = a.outWeighted() ? std::clamp(a.outWeight, 0.0f, 1.0f) : Keyframe::kDefaultWeight;
  const float w1 = b.inWeighted() ? std::clamp(b.inWeight, 0.0f, 1.0f) : Keyframe::kDefaultWeight;
  const float x0 = 0, x1 = w0, x2 = 1 - w1, x3 = 1;
  const float y0 = a.value, y1 = a.value + w0 * dt * a.outTangent;
  const float y2 = b.value - w1 * dt * b.inTangent, y3 = b.value;
  const float x = (time - a.time) / dt;
  // With both weights at 1/3 the handles' times are 1/3 and 2/3, time equals the parameter, and
  // this first guess is already the answer up to rounding.
  float lo = 0, hi = 1, u = x;
  for (int i = 0; i < 24; ++i) {
    const float err = Bezier(x0, x1, x2, x3, u) - x;
    if (std::fabs(err) < 1e-7f) break;
    if (err > 0) hi = u;
    else lo = u;
    const float slope = BezierSlope(x0, x1, x2, x3, u);
    float next = slope > 1e-6f ? u - err / slope : 0.5f * (lo + hi);
    // A step that leaves the bracket is replaced by its midpoint; the negated test also catches
    // NaN.
    if (!(next > lo && next < hi)) next = 0.5f * (lo + hi);
    u = next;
  }
  return Bezier(y0, y1, y2, y3, u);
}

}  // namespace

float AnimationCurve::Evaluate(float time) const {
  if (_keys.empty()) return 0;
  if (_keys.size() == 1 || std::isnan(time)) return _keys.front().value;
  const float start = _keys.front().time;
  const float end = _keys.back().time;
  // Guarantees Wrap a span longer than 0, which fmod needs as its divisor.
  if (!(end > start)) return _keys.front().value;
  if (time < start) time = Wrap(time, start, end, preWrapMode);
  else if (time > end) time = Wrap(time, start, end, postWrapMode);
  // An infinite time under Loop or PingPong leaves fmod as NaN and must not reach the search.
  if (!std::isfinite(time)) return time < 0 ? _keys.front().value : _keys.back().value;

  // The first key after `time`; the segment runs from the key before it.
  auto right = std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  // A time exactly on the last key ends up here, since no key is later.
  if (right == _keys.end()) return _keys.back().value;
  if (right == _keys.begin()) return _keys.front().value;
  const Keyframe& a = *(right - 1);
  const Keyframe& b = *right;
  // Must precede both cubic forms: an infinite tangent would turn their sums into infinity or NaN.
  if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
  if (a.outWeighted() || b.inWeighted()) return WeightedBezier(a, b, time);
  return Hermite(a, b, time);
}

int AnimationCurve::AddKey(const Keyframe& key) {
  auto at = std::lower_bound(_keys.begin(), _keys.end(), key.time, [](const Keyframe& k, float t) { return k.time < t; });
  if (at != _keys.end() && at->time == key.time) return -1;
  const auto index = at - _keys.begin();
  _keys.insert(at, key);
  return static_cast<int>(index);
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
  if (index < 0 || index >= length()) return -1;
  // Checked before the erase, because AddKey refusing a duplicate time afterwards would lose the
  // key.
  for (int i = 0; i < length(); ++i) {
    if (i != index && _keys[i].time == key.time) return -1;
  }
  _keys.erase(_keys.begin() + index);
  // The index can change: with keys at 0, 1 and 2, moving key 0 to time 1.5 returns 1.
  return AddKey(key);
}

void AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= length()) return;
  _keys.erase(_keys.begin() + index);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
  // The same slope at both ends reduces the cubic to a line: from (0, 100) to (1, 900) it is 800,
  // and time 0.5 gives 500.
  const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
  return AnimationCurve({Keyframe(timeStart, valueStart, 0, slope), Keyframe(timeEnd, valueEnd, slope, 0)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
  // Zero tangents leave only the value terms: from 0 to 1, a quarter of the way gives 0.15625.
  return AnimationCurve({Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
  return Linear(timeStart, value, timeEnd, value);
}

}  // namespace cantoss
