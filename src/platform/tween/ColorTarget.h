#pragma once
// Colour and fade tweens of components the tween module does not know: images and text
// labels (their colour), renderers (their material's colour), canvas groups (their
// opacity, as the alpha of the colour they report). Such a component implements
// ColorTarget; ColorTo and FadeTo below, and TweenAnimation's Fade and Color kinds, then
// drive it. Every UI graphic (ui::Graphic: images, text labels) and ui::CanvasGroup does,
// the group much like this:
//
//   class CanvasGroup : public Component, public tween::ColorTarget {
//    public:
//     Color GetTweenColor() const override { return {1, 1, 1, _alpha}; }
//     void SetTweenColor(const Color& c) override { SetAlpha(c.a); }
//   };
//
// A module that prefers plain getters and setters uses tween::To / tween::FadeTo of
// Tween.h instead.
#include "platform/math/Color.h"
#include "platform/tween/Tween.h"

namespace cantoss::tween {

class ColorTarget {
 public:
  virtual ~ColorTarget() = default;
  virtual Color GetTweenColor() const = 0;
  virtual void SetTweenColor(const Color& color) = 0;
};

// The whole colour, alpha included. When the target is also an Object (a component), the
// tween's target is that object: the tween stops when it is destroyed.
Tween ColorTo(ColorTarget& target, Color end, float duration);
// Only the alpha goes to `alpha`; r, g, b stay as the target has them at each step.
Tween FadeTo(ColorTarget& target, float alpha, float duration);

}  // namespace cantoss::tween
