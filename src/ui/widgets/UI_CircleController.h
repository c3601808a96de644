#pragma once
// UI_CircleController: the circle of a circular bar, a radially filled image whose fill is
// the bar's progress (0..1).
//
// Colour: the colour operations act only when the controller has its image and a gradient
// of more than one colour key, and then only with b_ShouldTweenColor off; by default they
// change nothing. Without the image or such a gradient they log "The Color Will not be
// tweened because there is no Image" and leave the colour alone.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/math/Gradient.h"
#include "platform/math/Math.h"

namespace cantoss::ui {
class Image;
class Sprite;
}  // namespace cantoss::ui

namespace cantoss {

class UI_CircleController : public Component {
 public:
  // The filled image; the one on this object when not assigned. Without one, "No Slider" is
  // logged when the component is created.
  Ref<ui::Image> uiCircle;
  // Seconds (0.09..0.9 through TweenAnimationTime).
  float f_valueTweenTime = 0.32f;
  Gradient ColourGradient;  // the progress colour by progress; designer-authored, empty by default
  bool b_ShouldTweenColor = true;

  float TweenAnimationTime() const { return f_valueTweenTime; }
  void SetTweenAnimationTime(float seconds);
  bool colorPopulated() const { return m_colorPopulated; }

  void SetCircleSprite(Ref<ui::Sprite> sprite);
  // Full when endsOnZero (it empties), empty otherwise.
  void ResetSlider(bool endsOnZero, bool shouldTween);
  void SetSliderMax();
  // With shouldTween nothing happens: bars set their progress directly.
  void UpdateSliderValue(float fillAmmount, bool shouldTween);
  void UpdateSliderColor(Color color);
  void UpdateCircleColorGradient(float key);

  void Awake() override;

  struct Registration;

 private:
  void UpdateVal(float val);
  void OnUpdate(Color color);
  // False when the colour may not be changed (logged).
  bool MayColour() const;

  bool m_colorPopulated = false;
};

}  // namespace cantoss
