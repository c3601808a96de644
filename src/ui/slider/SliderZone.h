#pragma once
// SliderZone: one stretch of the timing bar (BarTweenHelper.h), from min (inside) to max
// (outside) in slider values, with its look (colours, sprites, text) and its two events:
// enterEvent each time the sweeping slider comes into it, onInteract when the player taps
// while the slider is in it (scene wiring: what the zone pays).
#include <string>

#include "platform/engine/Event.h"
#include "platform/math/Math.h"
#include "platform/ui/Sprite.h"

namespace cantoss {

struct SliderZone {
  using CantossSerializable = void;

  std::string textToDisplay;
  Color textColor = Color::white();
  float min = 0;
  float max = 0;
  Ref<ui::Sprite> backgroundSprite;
  Ref<ui::Sprite> iconSprite;
  Color backgroundColor = Color::white();
  Color iconColor = Color::white();
  // Run time only: the timing bar listens here while it sweeps.
  Event<SliderZone&> enterEvent;
  Event<> onInteract;
  bool inside = false;

  // The zone's share of the bar's width.
  float SizeRatio() const { return max > min ? max - min : min - max; }
  const Color& BackgroundColor() const { return backgroundColor; }
  const std::string& TextToDisplay() const { return textToDisplay; }
  const Color& TextColor() const { return textColor; }
  ui::Sprite* IconSprite() const { return iconSprite.get(); }
  ui::Sprite* BackgroundSprite() const { return backgroundSprite.get(); }
  const Color& IconColor() const { return iconColor; }
  bool Inside() const { return inside; }
  void SetInside(bool value) { inside = value; }

  // min <= num < max. Coming in (inside was false) runs the enter callbacks with this
  // zone, once; going out clears inside, so the next entry runs them again.
  bool IsWithin(float num);

  // The same receiver and method registered twice count once: a bar that starts sweeping
  // again does not double its zone's callbacks.
  template <class R, class B>
  void RegisterEnterEvent(R* receiver, void (B::*method)(SliderZone&)) {
    enterEvent.RemoveListener(receiver, method);
    enterEvent.AddListener(receiver, method);
  }
  template <class R, class B>
  void UnRegisterEnterEvent(R* receiver, void (B::*method)(SliderZone&)) {
    enterEvent.RemoveListener(receiver, method);
  }
};

}  // namespace cantoss
