/*
 * Turns successive slider values into enter events by remembering in `inside` whether the last
 * value tested was in the zone.
 */
#include "ui/slider/SliderZone.h"

#include "platform/engine/Registration.h"

namespace cantoss {

bool SliderZone::IsWithin(float num) {
  // The half-open range gives a shared border to one zone: with 0 to 0.5 and 0.5 to 1, 0.5 is in
  // the second.
  if (min <= num && num < max) {
    if (!inside) {
      // Set first: a callback that asks again must not see a second entry.
      inside = true;
      enterEvent.Invoke(*this);
    }
    return true;
  }
  inside = false;
  return false;
}

CANTOSS_TYPE(SliderZone) {
  t.Field("textToDisplay", &SliderZone::textToDisplay);
  t.Field("textColor", &SliderZone::textColor);
  t.Field("min", &SliderZone::min);
  t.Field("max", &SliderZone::max);
  t.Field("backgroundSprite", &SliderZone::backgroundSprite);
  t.Field("iconSprite", &SliderZone::iconSprite);
  t.Field("backgroundColor", &SliderZone::backgroundColor);
  t.Field("iconColor", &SliderZone::iconColor);
  t.Field("onInteract", &SliderZone::onInteract);
}

}  // namespace cantoss
