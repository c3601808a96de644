#pragma once
// Eases: curves from the ratio of a tween's time (0 at its start, 1 at its end) to the ratio
// of its change. Linear, and the in / out / in-out forms of sine, quad, cubic, quart, quint,
// expo, circ, back, elastic and bounce, by the classic formulas. Every ease is exactly 0 at
// 0 and exactly 1 at 1; Back and Elastic overshoot on the way (Back In dips below 0 first,
// Back Out swings past 1 before settling), Bounce stays within 0..1 and touches 1 three
// times on the way in Out form.
//
//   float power = tween::Ease::Evaluate(tween::Ease::InCubic, ratio);  // ratio^3
//   tween::Ease::Type e = tween::Ease::FromName("OutBack").value_or(tween::Ease::Linear);
//
// Ease::Type is a plain enumeration so that a designer field can hold one
// (`tween::Ease::Type arrowFillEaseType = tween::Ease::InCubic;`); scene data writes it by
// member name ("InCubic"), registered by the tween module.
#include <cstdint>
#include <optional>
#include <string_view>

namespace cantoss::tween {

struct Ease {
  enum Type : uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
  };
  static constexpr int kCount = InOutBounce + 1;

  // How far Back swings past its ends: 1.70158 gives the classic 10 % overshoot.
  static constexpr float kDefaultOvershoot = 1.70158f;
  // Elastic's amplitude (values below 1 count as 1) and period, as a share of the
  // duration; a period of 0 means 0.3 for the In and Out forms and 0.45 for InOut.
  static constexpr float kDefaultAmplitude = 1.0f;
  static constexpr float kDefaultPeriod = 0.0f;

  // The eased ratio at t; t is clamped to 0..1. Back uses kDefaultOvershoot, Elastic
  // kDefaultAmplitude and its default period.
  static float Evaluate(Type ease, float t);
  // overshootOrAmplitude is Back's overshoot or Elastic's amplitude; period is Elastic's
  // (0: its default). Both are ignored by the other eases.
  static float Evaluate(Type ease, float t, float overshootOrAmplitude, float period = kDefaultPeriod);
  // By member name ("InCubic", exact spelling); nullopt for a name that is not an ease.
  static std::optional<float> Evaluate(std::string_view name, float t);

  // The value between from and to at t: from + (to - from) * Evaluate(ease, t), exactly
  // `to` at t = 1.
  static float EasedValue(float from, float to, float t, Type ease);

  static std::optional<Type> FromName(std::string_view name);
  // The member name ("InOutQuad"); "" for a value outside the enumeration.
  static std::string_view Name(Type ease);
};

}  // namespace cantoss::tween
