/*
 * Maps a time ratio to an eased ratio, and eases to and from their member names. The shorter
 * overloads fill in defaults or look up the name, and the curve itself is worked out in
 * detail::EvaluateEase.
 */
#include "platform/tween/Ease.h"

#include "platform/tween/detail/EaseCurves.h"

namespace cantoss::tween {

namespace {

// Indexed by the enum's value, so the order must match Ease::Type.
constexpr std::string_view kNames[Ease::kCount] = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};

}  // namespace

// The range test relies on the three Elastic members standing together in the enum.
float Ease::Evaluate(Type ease, float t) { return Evaluate(ease, t, ease >= InElastic && ease <= InOutElastic ? kDefaultAmplitude : kDefaultOvershoot, kDefaultPeriod); }

float Ease::Evaluate(Type ease, float t, float overshootOrAmplitude, float period) {
  return detail::EvaluateEase(ease, t, overshootOrAmplitude, period);
}

std::optional<float> Ease::Evaluate(std::string_view name, float t) {
  const std::optional<Type> ease = FromName(name);
  if (!ease) return std::nullopt;
  return Evaluate(*ease, t);
}

float Ease::EasedValue(float from, float to, float t, Type ease) {
  const float e = Evaluate(ease, t);
  // Rounding could miss the end otherwise: from 1e8 to 1 the float sum gives 0.
  if (e == 1.0f) return to;
  return from + (to - from) * e;
}

std::optional<Ease::Type> Ease::FromName(std::string_view name) {
  for (int i = 0; i < kCount; ++i) {
    if (kNames[i] == name) return static_cast<Type>(i);
  }
  return std::nullopt;
}

std::string_view Ease::Name(Type ease) { return ease < kCount ? kNames[ease] : std::string_view{}; }

}  // namespace cantoss::tween
