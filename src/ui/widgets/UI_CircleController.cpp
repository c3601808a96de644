/*
 * Writes progress and colour straight into one filled image; nothing here animates over time.
 * Awake finds the image and decides once whether colouring is possible, and both colour methods
 * ask MayColour before they write. Fill changes need only the image and go through UpdateVal.
 */
#include "ui/widgets/UI_CircleController.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/CurveCodecs.h"
#include "platform/engine/Registration.h"
#include "platform/ui/Image.h"

namespace cantoss {

void UI_CircleController::Awake() {
  if (!uiCircle) uiCircle = GetComponent<ui::Image>();
  if (!uiCircle) Debug::Log("No Slider");
  // A gradient of one colour has nothing to blend.
  m_colorPopulated = uiCircle && ColourGradient.colorKeys().size() > 1;
}

// Out-of-range values are pulled to the nearest limit: 2 becomes 0.9 and 0.01 becomes 0.09.
void UI_CircleController::SetTweenAnimationTime(float seconds) { f_valueTweenTime = std::clamp(seconds, 0.09f, 0.9f); }

void UI_CircleController::SetCircleSprite(Ref<ui::Sprite> sprite) {
  if (ui::Image* image = uiCircle.get()) image->sprite = sprite;
}

void UI_CircleController::ResetSlider(bool endsOnZero, bool shouldTween) {
  const float fill = endsOnZero ? 1.0f : 0.0f;
  // Both branches set the fill at once; this one passes false because UpdateSliderValue ignores a
  // call that asks for a tween.
  if (shouldTween) UpdateSliderValue(fill, false);
  else UpdateVal(fill);
}

void UI_CircleController::SetSliderMax() { UpdateSliderValue(1.0f, false); }

void UI_CircleController::UpdateSliderValue(float fillAmmount, bool shouldTween) {
  if (shouldTween) return;
  ui::Image* image = uiCircle.get();
  // An unchanged fill is not written again; a new one is passed on unclamped.
  if (image != nullptr && image->fillAmount != fillAmmount) UpdateVal(fillAmmount);
}

bool UI_CircleController::MayColour() const {
  // Reads the result fixed in Awake: an image or gradient assigned later does not change it.
  if (!m_colorPopulated) {
    Debug::Log("The Color Will not be tweened because there is no Image");
    return false;
  }
  // With b_ShouldTweenColor on, the refusal is not logged.
  return !b_ShouldTweenColor;
}

void UI_CircleController::UpdateSliderColor(Color color) {
  if (MayColour()) OnUpdate(color);
}

void UI_CircleController::UpdateCircleColorGradient(float key) {
  if (MayColour()) OnUpdate(ColourGradient.Evaluate(key));
}

void UI_CircleController::UpdateVal(float val) {
  if (ui::Image* image = uiCircle.get()) image->fillAmount = val;
}

void UI_CircleController::OnUpdate(Color color) {
  if (ui::Image* image = uiCircle.get()) image->color = color;
}

struct UI_CircleController::Registration {
  static void Describe(TypeBuilder<UI_CircleController>& t) {
    t.Base<Component>();
    t.Field("uiCircle", &UI_CircleController::uiCircle);
    t.Field("f_valueTweenTime", &UI_CircleController::f_valueTweenTime);
    t.Field("ColourGradient", &UI_CircleController::ColourGradient);
    t.Field("b_ShouldTweenColor", &UI_CircleController::b_ShouldTweenColor);
  }
};

CANTOSS_TYPE(UI_CircleController) { UI_CircleController::Registration::Describe(t); }

}  // namespace cantoss
