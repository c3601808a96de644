/*
 * Runs the timing bar's sweep and settles which zone a tap belongs to. Awake hands the zones to
 * the section drawer, and Start begins an endless tween of the slider. Each tween step calls
 * ZoneCheckup, which raises a zone's enter event, and OnEnter then records that zone's index and
 * shows its text. Update turns a tap into InvokeInteractEvent, which stops the sweep before
 * raising events. The tween handle doubles as the running flag: taps count only while it is
 * active.
 */
#include "ui/slider/BarTweenHelper.h"

#include <cmath>
#include <limits>

#include "platform/engine/FieldCheck.h"
#include "platform/engine/Log.h"
#include "platform/engine/Registration.h"
#include "platform/script/ScriptCodecs.h"
#include "platform/touch/Input.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "services/DebugLog.h"
#include "ui/slider/SliderImagesManager.h"

namespace cantoss {

namespace {

// Whether `format` reads as a composite format of one argument: braces doubled, or
// around the number 0 with an optional alignment and format part.
bool IsOneArgumentFormat(const std::string& format) {
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    // A doubled brace is literal text, so both characters are skipped: "{{0}}" passes although it
    // holds no argument.
    if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
      ++i;
      continue;
    }
    if (c == '}') return false;
    if (c != '{') continue;
    const size_t close = format.find_first_of("{}", i + 1);
    if (close == std::string::npos || format[close] != '}') return false;
    const std::string inside = format.substr(i + 1, close - i - 1);
    const size_t end = inside.find_first_of(",:");
    // The argument number ends at the first comma or colon: "{0,5:N1}" gives "0", while "{}" and
    // "{1}" are refused.
    const std::string index = inside.substr(0, end);
    if (index.find_first_not_of(' ') == std::string::npos || index.find_first_not_of("0 ") != std::string::npos) return false;
    i = close;
  }
  return true;
}

}  // namespace

void BarTweenHelper::Awake() {
  tween::Init();
  if (!m_slider) m_slider = Ref<ui::Slider>(gameObject().GetComponent<ui::Slider>());
  _activeZone = zones.empty() ? -1 : 0;
  if (SliderImagesManager* manager = sliderManager.get()) manager->InitializeArray(zones);
}

void BarTweenHelper::Start() { StartTween(); }

void BarTweenHelper::Update() {
  touch::Input& input = touch::Input::Current();
  bool tapped = false;
  bool firstTouchSeen = false;
  for (touch::Finger* finger : input.fingers()) {
    if (finger->index() == touch::kMouseFinger) {
      tapped = tapped || finger->down();
    } else if (!firstTouchSeen) {
      // Only the first finger other than the mouse is looked at, whether or not it went down this
      // frame; a second finger's press is ignored.
      firstTouchSeen = true;
      tapped = tapped || finger->down();
    }
  }
  if (tapped) InvokeInteractEvent();
}

BarTweenHelper::SliderZone* BarTweenHelper::activeZone() {
  return _activeZone >= 0 && _activeZone < static_cast<int>(zones.size()) ? &zones[_activeZone] : nullptr;
}

void BarTweenHelper::StartTween() {
  ui::Slider* slider = m_slider.get();
  if (slider == nullptr) {
    Debug::LogError("No Slider (the timing bar '" + gameObject().name() + "' needs a slider on its object or in m_slider)");
    return;
  }
  // Once stopped somewhere, a new sweep starts over from the bar's start: from where it
  // stopped it would run back and forth over only the rest of the bar.
  tweener.Kill();
  slider->SetValue(slider->minValue);
  Ref<BarTweenHelper> self(this);
  // One loop is one way, so with tweenTime 1 there and back takes 2 seconds. The callback reaches
  // the bar through a Ref and does nothing once that is empty.
  tweener = tween::To(*slider, &ui::Slider::value, &ui::Slider::SetValue, slider->maxValue, tweenTime)
                .SetEase(easeType)
                .SetLoops(-1, tween::LoopType::Yoyo)
                .OnUpdate([self] {
                  if (BarTweenHelper* bar = self.get()) bar->ZoneCheckup();
                });
  for (SliderZone& zone : zones) zone.RegisterEnterEvent(this, &BarTweenHelper::OnEnter);
}

void BarTweenHelper::PauseTween() { tweener.TogglePause(); }

void BarTweenHelper::KilTween() {
  tweener.Kill();
  tweener = {};
  for (SliderZone& zone : zones) zone.UnRegisterEnterEvent(this, &BarTweenHelper::OnEnter);
}

void BarTweenHelper::ZoneCheckup() {
  const ui::Slider* slider = m_slider.get();
  if (slider == nullptr || zones.empty()) return;
  float value = slider->value();
  // Zones exclude their max, so the slider's own maximum would fall in none. On a 0 to 1 slider
  // with a last zone of 0.5 to 1, the value 1 becomes the largest float below 1 and stays in that
  // zone.
  if (value >= slider->maxValue) value = std::nextafter(slider->maxValue, -std::numeric_limits<float>::infinity());
  SliderZone* active = activeZone();
  if (active != nullptr && active->IsWithin(value)) return;
  for (SliderZone& zone : zones) {
    // The active zone was tested above, which also cleared its inside flag if the slider left it.
    // Entering another zone calls OnEnter from within this call and changes _activeZone, but
    // `active` still names the old one.
    if (&zone != active) zone.IsWithin(value);
  }
}

void BarTweenHelper::InvokeInteractEvent() {
  // Stopped already: the zone has had its tap.
  if (!tweener.IsActive()) return;
  // Stopping comes first: a callback that taps again meets the check above, and one that calls
  // StartTween keeps its new sweep.
  KilTween();
  SliderZone* zone = activeZone();
  if (zone != nullptr) {
    zone->onInteract.Invoke();
    ShowZoneText(*zone);
  }
  onClick.Invoke();
}

void BarTweenHelper::OnEnter(SliderZone& zone) {
  for (size_t i = 0; i < zones.size(); ++i) {
    // Matched by address, which works because the event passes the element of `zones` itself, not
    // a copy.
    if (&zones[i] == &zone) _activeZone = static_cast<int>(i);
  }
  ShowZoneText(zone);
}

void BarTweenHelper::ShowZoneText(const SliderZone& zone) {
  ui::TextLabel* label = currentValueText.get();
  if (label == nullptr) return;
  if (localizationTagId.tag.empty()) {
    label->SetText(zone.TextToDisplay());
    return;
  }
  const std::string format = localizationTagId.Get();
  if (!IsOneArgumentFormat(format)) {
    // Remembers the last bad text, so repeats stay quiet but a different bad text is logged.
    if (_loggedFormat != format) {
      _loggedFormat = format;
      Debug::LogError("The timing bar '" + gameObject().name() + "': the text of \"" + localizationTagId.tag +
                      "\" is not a format of one argument, shown as it is: " + format);
    }
    label->SetText(format);
    return;
  }
  label->SetText(FormatComposite(format, {zone.TextToDisplay()}));
}

CANTOSS_TYPE(BarTweenHelper) {
  t.Base<Component>();
  t.Field("zones", &BarTweenHelper::zones);
  t.Field("sliderManager", &BarTweenHelper::sliderManager);
  t.Field("tweenTime", &BarTweenHelper::tweenTime);
  t.Field("easeType", &BarTweenHelper::easeType);
  t.Field("m_slider", &BarTweenHelper::m_slider);
  t.Field("currentValueText", &BarTweenHelper::currentValueText);
  t.Field("localizationTagId", &BarTweenHelper::localizationTagId);
  t.Field("onClick", &BarTweenHelper::onClick);
  t.Check([](const BarTweenHelper& bar) -> std::string {
    if (bar.zones.empty()) return "zones: a timing bar needs at least one zone";
    return check::Above("tweenTime", bar.tweenTime, 0);
  });
  t.Method("StartTween", &BarTweenHelper::StartTween);
  t.Method("PauseTween", &BarTweenHelper::PauseTween);
  t.Method("KilTween", &BarTweenHelper::KilTween);
}

}  // namespace cantoss
