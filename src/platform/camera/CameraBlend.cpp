/*
 * Maps blend time to the new camera's weight through the chosen curve, and registers the style
 * names and fields for serialization.
 */
#include "platform/camera/CameraBlend.h"

#include "platform/engine/Registration.h"

namespace cantoss::camera {

float CameraBlendDefinition::Evaluate(float t) const {
  t = Mathf::Clamp01(t);
  const float u = 1.0f - t;
  // At t = 0.25, EaseIn gives 0.0625, EaseInOut about 0.156 and EaseOut 0.4375.
  switch (style) {
    case BlendStyle::Cut: return 1.0f;
    case BlendStyle::EaseInOut: return t * t * (3.0f - 2.0f * t);
    case BlendStyle::EaseIn: return t * t;
    case BlendStyle::EaseOut: return 1.0f - u * u;
    case BlendStyle::HardIn: return t * t * t;
    case BlendStyle::HardOut: return 1.0f - u * u * u;
    case BlendStyle::Linear: return t;
  }
  return t;
}

CANTOSS_TYPE(CameraBlendDefinition) {
  // These numbers must match the order of the BlendStyle enumerators.
  t.Enum<BlendStyle>({{"Cut", 0}, {"EaseInOut", 1}, {"EaseIn", 2}, {"EaseOut", 3}, {"HardIn", 4}, {"HardOut", 5},
                      {"Linear", 6}});
  t.Field("style", &CameraBlendDefinition::style);
  t.Field("time", &CameraBlendDefinition::time);
}

}  // namespace cantoss::camera
