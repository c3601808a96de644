/*
 * Turns pointer positions into a clamped value and the value into anchors for the fill and the
 * handle. A press or drag is measured along the parent rect of the handle or fill, becomes a 0..1
 * fraction, and goes through SetValue, which stores, redraws and then notifies. While enabled, the
 * slider is registered with the UI system as a driver.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Registration.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/RectTransformUtility.h"

namespace cantoss::ui {

namespace {
int AxisOf(SliderDirection d) {
  return (d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft) ? 0 : 1;
}
bool Reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
}  // namespace

float Slider::Clamp(float v) const {
  // The bounds may come in either order: minValue 10, maxValue 0 and v 12 give 10.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = Mathf::Clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float v) {
  _value = Clamp(v);
  UpdateVisuals();
}

void Slider::SetValue(float v) {
  const float clamped = Clamp(v);
  // The comparison uses the clamped value, so dragging beyond an end, or within one whole-number
  // step (3.2 when the value is already 3), raises no event.
  if (clamped == _value) return;
  _value = clamped;
  UpdateVisuals();
  onValueChanged.Invoke(_value);
}

float Slider::normalizedValue() const {
  // Equal bounds leave no span to measure against, so the slider reads as empty.
  if (minValue == maxValue) return 0.0f;
  return Mathf::InverseLerp(minValue, maxValue, _value);
}

void Slider::SetNormalizedValue(float t) { SetValue(Mathf::Lerp(minValue, maxValue, t)); }

void Slider::UpdateVisuals() {
  const int axis = AxisOf(direction);
  // t runs from the left or bottom edge whatever the direction. RightToLeft at 0.25 gives t =
  // 0.75: the fill spans anchors 0.75 to 1 and the handle sits at 0.75.
  const float t = Reversed(direction) ? 1.0f - normalizedValue() : normalizedValue();
  if (RectTransform* fill = fillRect.value().get()) {
    Vector2 min = Vector2::zero(), max = Vector2::one();
    if (Reversed(direction)) min[axis] = t;
    else max[axis] = t;
    // Setting anchors places the element and those below it, so a repeated call with the same
    // value skips that work.
    if (fill->anchorMin() != min || fill->anchorMax() != max) fill->SetAnchors(min, max);
  }
  if (RectTransform* handle = handleRect.value().get()) {
    Vector2 min = handle->anchorMin(), max = handle->anchorMax();
    // Only the slider's axis is pinned; the handle keeps its own anchors across it, while the fill
    // always spans the full width there.
    min[axis] = max[axis] = t;
    if (handle->anchorMin() != min || handle->anchorMax() != max) handle->SetAnchors(min, max);
  }
}

void Slider::SetFromPointer(Vector2 screen) {
  RectTransform* area = nullptr;
  if (RectTransform* h = handleRect.value().get()) area = h->parentRectTransform();
  // The fill's parent serves only when the handle gives none; with neither, the pointer changes
  // nothing.
  if (area == nullptr) {
    if (RectTransform* f = fillRect.value().get()) area = f->parentRectTransform();
  }
  if (area == nullptr) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, screen, nullptr, local)) return;
  const int axis = AxisOf(direction);
  const Rect r = area->rect();
  // For an area 200 wide with a centred pivot, local x 50 lies between -100 and 100 at 0.75, which
  // RightToLeft turns into 0.25.
  float t = Mathf::InverseLerp(r.min()[axis], r.max()[axis], local[axis]);
  if (Reversed(direction)) t = 1.0f - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(ui::PointerEventData& event) {
  // The base call records the press and tints; the value then jumps to the finger without waiting
  // for a drag.
  Selectable::OnPointerDown(event);
  if (IsInteractable()) SetFromPointer(event.position);
}

void Slider::OnBeginDrag(ui::PointerEventData& event) {
  if (IsInteractable()) SetFromPointer(event.position);
}

void Slider::OnDrag(ui::PointerEventData& event) {
  if (IsInteractable()) SetFromPointer(event.position);
}

// Being nested gives it access to the private _value, which scene data calls "value".
struct Slider::Registration {
  static void Describe(TypeBuilder<Slider>& t) {
    t.Base<Selectable>();
    t.Enum<SliderDirection>({{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});
    t.Field("fillRect", &Slider::fillRect);
    t.Field("handleRect", &Slider::handleRect);
    t.Field("direction", &Slider::direction);
    t.Field("minValue", &Slider::minValue);
    t.Field("maxValue", &Slider::maxValue);
    t.Field("wholeNumbers", &Slider::wholeNumbers);
    t.Field("value", &Slider::_value);
    t.Field("onValueChanged", &Slider::onValueChanged);
    t.Method("SetValue", &Slider::SetValue);
  }
};

void Slider::OnEnable() { ui::UiSystem::Get().AddDriver(*this); }

void Slider::OnDisable() {
  Selectable::OnDisable();
  // The look-up can give null, so a slider disabled when there is no UI system just skips the
  // removal.
  if (auto* system = Engine::Current().FindSystem<ui::UiSystem>()) system->RemoveDriver(*this);
}

CANTOSS_TYPE(Slider) { Slider::Registration::Describe(t); }

}  // namespace cantoss::ui
