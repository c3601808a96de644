#pragma once
// Toggle: a switch flipped by a click; its graphic (a check mark) is shown while it is on.
// onValueChanged gets the new state, after it is set.
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/ui/Selectable.h"

namespace cantoss::ui {

class Toggle : public Selectable, public ui::IPointerClickHandler {
 public:
  Ref<Graphic> graphic;  // shown while on (by its tint's alpha); may be empty
  Event<bool> onValueChanged;

  bool isOn() const { return _isOn; }
  // Raises onValueChanged when the state changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  struct Registration;

 public:
  void OnEnable() override;
  void OnPointerClick(ui::PointerEventData& event) override;

 private:
  void ShowGraphic();
  bool _isOn = true;
};

}  // namespace cantoss::ui
