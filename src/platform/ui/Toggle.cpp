/*
 * Holds an on/off state and mirrors it in the alpha of a graphic. A click goes through SetIsOn,
 * which leaves the storing and showing to SetIsOnWithoutNotify and then raises the event if the
 * state differs.
 */
#include "platform/ui/Toggle.h"

#include "platform/engine/Registration.h"
#include "platform/ui/Graphic.h"

namespace cantoss::ui {

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.get()) g->SetTint(Color(1, 1, 1, _isOn ? 1.0f : 0.0f));
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  _isOn = on;
  ShowGraphic();
}

void Toggle::SetIsOn(bool on) {
  // Compared before the state is overwritten; afterwards the two would be equal.
  const bool changed = on != _isOn;
  SetIsOnWithoutNotify(on);
  if (changed) onValueChanged.Invoke(_isOn);
}

// _isOn is also registered as a field, and a value written that way bypasses the setters, so the
// graphic is matched to it here.
void Toggle::OnEnable() { ShowGraphic(); }

void Toggle::OnPointerClick(ui::PointerEventData&) {
  if (!IsInteractable()) return;
  SetIsOn(!_isOn);
}

struct Toggle::Registration {
  static void Describe(TypeBuilder<Toggle>& t) {
    t.Base<Selectable>();
    t.Field("isOn", &Toggle::_isOn);
    t.Field("graphic", &Toggle::graphic);
    t.Field("onValueChanged", &Toggle::onValueChanged);
    t.Method("SetIsOn", &Toggle::SetIsOn);
  }
};

CANTOSS_TYPE(Toggle) { Toggle::Registration::Describe(t); }

}  // namespace cantoss::ui
