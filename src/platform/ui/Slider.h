#pragma once
// Slider: a value between minValue and maxValue, shown by a fill rect stretched from the
// start to the value and a handle rect at the value, and set by pressing and dragging along
// the handle's (or the fill's) parent rect. onValueChanged gets every new value, after it
// is set; the value is clamped (and rounded with wholeNumbers).
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/ui/LayoutEdits.h"
#include "platform/ui/Selectable.h"

namespace cantoss::ui {

class RectTransform;

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable, public ui::IDragHandler, public ui::IBeginDragHandler {
 public:
  // Layout fields (LayoutEdits.h): the layout pass places the fill and the handle from them.
  LayoutField<Ref<RectTransform>> fillRect;
  LayoutField<Ref<RectTransform>> handleRect;
  LayoutField<SliderDirection> direction = SliderDirection::LeftToRight;
  LayoutField<float> minValue = 0.0f;
  LayoutField<float> maxValue = 1.0f;
  LayoutField<bool> wholeNumbers = false;
  Event<float> onValueChanged;

  float value() const { return _value; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // 0..1 between minValue and maxValue.
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  // Anchors the fill and the handle to the value (the layout pass calls it).
  void UpdateVisuals();

  struct Registration;

 public:
  void OnPointerDown(ui::PointerEventData& event) override;
  void OnBeginDrag(ui::PointerEventData& event) override;
  void OnDrag(ui::PointerEventData& event) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  float Clamp(float v) const;
  void SetFromPointer(Vector2 screen);
  float _value = 0.0f;
};

}  // namespace cantoss::ui
