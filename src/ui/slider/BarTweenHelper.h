#pragma once
// BarTweenHelper: the timing bar. A slider sweeps back and forth across the bar's zones
// until the player taps (the mouse button or the first touch going down, anywhere); the
// zone under the slider at that moment raises its onInteract, and the bar stops there.
//
//   Awake   the first zone is the active one; sliderManager draws one section per zone.
//   Start   StartTween: the slider runs from its minimum to its maximum in tweenTime
//           seconds with easeType, then back, without end; every step checks which zone
//           it is in, and entering a zone makes it the active one and shows its text.
//   a tap   the sweep stops where it is, the active zone's onInteract, its text, onClick.
//
// A bar that has stopped takes no further taps until StartTween runs again, so a zone that
// pays pays once per sweep. The slider's far end (its maximum) counts as inside the zone
// that reaches it, so the bounce there is not a way out of and back into that zone. A bar
// without zones does not load; one without a slider logs "No Slider" and never sweeps.
//
// The shown text is the localized text of localizationTagId used as a format with the
// zone's textToDisplay as {0} ("x{0}" shows "x2"); with no tag it is the zone's text
// alone. A format that is not well formed (a stray brace, an argument other than {0}) is
// shown as it is, and logged once.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/script/LocalizedString.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "ui/slider/SliderZone.h"

namespace cantoss::ui {
class Slider;
class TextLabel;
}  // namespace cantoss::ui

namespace cantoss {

class SliderImagesManager;

class BarTweenHelper : public Component {
 public:
  using SliderZone = cantoss::SliderZone;

  // Required, at least one.
  std::vector<SliderZone> zones;
  Ref<SliderImagesManager> sliderManager;
  float tweenTime = 1;  // seconds of one sweep, one way
  tween::Ease::Type easeType = tween::Ease::Linear;
  // Empty: the slider on this object.
  Ref<ui::Slider> m_slider;
  Ref<ui::TextLabel> currentValueText;
  script::LocalizedString localizationTagId;
  Event<> onClick;
  // The running sweep (an empty handle when stopped).
  tween::Tween tweener;

  void Awake() override;
  void Start() override;
  void Update() override;

  void StartTween();
  // Pauses a running sweep, resumes a paused one.
  void PauseTween();
  void KilTween();
  void ZoneCheckup();
  void InvokeInteractEvent();

  // The zone under the slider (the first zone until another is entered); nullptr only
  // for a bar built in code without zones.
  SliderZone* activeZone();
  bool IsSweeping() const { return tweener.IsActive(); }

 private:
  void OnEnter(SliderZone& zone);
  void ShowZoneText(const SliderZone& zone);
  int _activeZone = -1;
  std::string _loggedFormat;
};

}  // namespace cantoss
