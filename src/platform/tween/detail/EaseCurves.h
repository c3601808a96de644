#pragma once
// The ease formulas, inline so that the tween runner's per-frame path evaluates an ease
// without a call. Ease::Evaluate (Ease.h) is the public way in; see it for the curves.
#include <cmath>
#include <numbers>

#include "platform/tween/Ease.h"

namespace cantoss::tween::detail {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kHalfPi = kPi * 0.5f;
inline constexpr float kTwoPi = kPi * 2.0f;

// Powers share one shape: In is t^n, Out mirrors it, InOut joins the two halves. Written
// out per power (no loop): tweens evaluate an ease every frame.
template <int N>
inline float Pow(float t) {
  if constexpr (N == 2) return t * t;
  if constexpr (N == 3) return t * t * t;
  if constexpr (N == 4) {
    const float s = t * t;
    return s * s;
  }
  if constexpr (N == 5) {
    const float s = t * t;
    return s * s * t;
  }
}
template <int N>
inline float InPow(float t) {
  return Pow<N>(t);
}
template <int N>
inline float OutPow(float t) {
  return 1.0f - Pow<N>(1.0f - t);
}
template <int N>
inline float InOutPow(float t) {
  if (t < 0.5f) return static_cast<float>(1 << (N - 1)) * Pow<N>(t);
  return 1.0f - Pow<N>(-2.0f * t + 2.0f) * 0.5f;
}

inline float BounceOut(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// The decaying sine of Elastic; amplitude a >= 1 and period p as a share of the duration.
// The phase shift s makes the wave pass through 0 (In) or 1 (Out) at the ends.
struct ElasticShape {
  float a, p, s;
  ElasticShape(float amplitude, float period, float defaultPeriod) {
    a = amplitude < 1.0f ? 1.0f : amplitude;
    p = period > 0.0f ? period : defaultPeriod;
    // asin(1) is a quarter turn: the default amplitude needs no asin.
    s = a == 1.0f ? p * 0.25f : p / kTwoPi * std::asin(1.0f / a);
  }
  // t in 0..1, the In form.
  float In(float t) const {
    const float u = t - 1.0f;
    return -(a * std::exp2(10.0f * u) * std::sin((u - s) * kTwoPi / p));
  }
  float Out(float t) const { return a * std::exp2(-10.0f * t) * std::sin((t - s) * kTwoPi / p) + 1.0f; }
};


// The eased ratio at t; overshootOrAmplitude and period as given (no defaults applied).
inline float EvaluateEase(Ease::Type ease, float t, float overshootOrAmplitude, float period) {
  // The ends are exact for every curve, so a finished tween lands on its end value.
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) * 0.5f;
    case Ease::InQuad: return InPow<2>(t);
    case Ease::OutQuad: return OutPow<2>(t);
    case Ease::InOutQuad: return InOutPow<2>(t);
    case Ease::InCubic: return InPow<3>(t);
    case Ease::OutCubic: return OutPow<3>(t);
    case Ease::InOutCubic: return InOutPow<3>(t);
    case Ease::InQuart: return InPow<4>(t);
    case Ease::OutQuart: return OutPow<4>(t);
    case Ease::InOutQuart: return InOutPow<4>(t);
    case Ease::InQuint: return InPow<5>(t);
    case Ease::OutQuint: return OutPow<5>(t);
    case Ease::InOutQuint: return InOutPow<5>(t);
    case Ease::InExpo: return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo: return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f : (2.0f - std::exp2(-20.0f * t + 10.0f)) * 0.5f;
    case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                      : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) * 0.5f;
    case Ease::InBack: {
      const float s = overshootOrAmplitude;
      return (s + 1.0f) * t * t * t - s * t * t;
    }
    case Ease::OutBack: {
      const float s = overshootOrAmplitude;
      const float u = t - 1.0f;
      return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
    }
    case Ease::InOutBack: {
      const float s = overshootOrAmplitude * 1.525f;
      if (t < 0.5f) {
        const float u = 2.0f * t;
        return u * u * ((s + 1.0f) * u - s) * 0.5f;
      }
      const float u = 2.0f * t - 2.0f;
      return (u * u * ((s + 1.0f) * u + s) + 2.0f) * 0.5f;
    }
    case Ease::InElastic: return ElasticShape(overshootOrAmplitude, period, 0.3f).In(t);
    case Ease::OutElastic: return ElasticShape(overshootOrAmplitude, period, 0.3f).Out(t);
    case Ease::InOutElastic: {
      const ElasticShape e(overshootOrAmplitude, period, 0.45f);
      return t < 0.5f ? e.In(2.0f * t) * 0.5f : (e.Out(2.0f * t - 1.0f) + 1.0f) * 0.5f;
    }
    case Ease::InBounce: return 1.0f - BounceOut(1.0f - t);
    case Ease::OutBounce: return BounceOut(t);
    case Ease::InOutBounce: return t < 0.5f ? (1.0f - BounceOut(1.0f - 2.0f * t)) * 0.5f : (1.0f + BounceOut(2.0f * t - 1.0f)) * 0.5f;
  }
  return t;
}

}  // namespace cantoss::tween::detail
