/*
 * Keeps a widget's press flag and turns it, together with the interactable state, into a tint on
 * its graphic. Pointer events and disabling change the flag and then refresh the tint. The tint is
 * worked out afresh at each refresh, so a canvas group change shows at the next one.
 */
#include "platform/ui/Selectable.h"

#include "platform/engine/Registration.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace cantoss::ui {

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::Resolve(gameObject()).interactable;
}

Graphic* Selectable::image() const {
  // An empty reference falls back to a fresh look-up on this object.
  if (Graphic* g = targetGraphic.get()) return g;
  return gameObject().GetComponent<Graphic>();
}

void Selectable::UpdateTint() {
  if (transition != SelectableTransition::ColorTint) return;
  Graphic* g = image();
  if (g == nullptr) return;
  Color c = colors.normalColor;
  // Disabled outranks pressed: a widget switched off in mid-press shows disabledColor although
  // _pressed is still true.
  if (!IsInteractable()) c = colors.disabledColor;
  else if (_pressed) c = colors.pressedColor;
  g->SetTint(c * colors.colorMultiplier);
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = Ref<Graphic>(gameObject().GetComponent<Graphic>());
}

void Selectable::OnDisable() {
  // Without this, a widget disabled in mid-press would come back looking pressed.
  _pressed = false;
  UpdateTint();
}

void Selectable::OnPointerDown(ui::PointerEventData&) {
  if (!IsInteractable()) return;
  _pressed = true;
  UpdateTint();
}

// There is no interactable check here, so a press that began before the widget was switched off
// still ends.
void Selectable::OnPointerUp(ui::PointerEventData&) {
  _pressed = false;
  UpdateTint();
}

CANTOSS_TYPE(ColorBlock) {
  t.Field("normalColor", &ColorBlock::normalColor);
  t.Field("highlightedColor", &ColorBlock::highlightedColor);
  t.Field("pressedColor", &ColorBlock::pressedColor);
  t.Field("selectedColor", &ColorBlock::selectedColor);
  t.Field("disabledColor", &ColorBlock::disabledColor);
  t.Field("colorMultiplier", &ColorBlock::colorMultiplier);
  t.Field("fadeDuration", &ColorBlock::fadeDuration);
}

CANTOSS_TYPE(Selectable) {
  t.Base<Component>();
  t.Enum<SelectableTransition>({{"None", 0}, {"ColorTint", 1}});
  t.Field("interactable", &Selectable::interactable);
  t.Field("transition", &Selectable::transition);
  t.Field("targetGraphic", &Selectable::targetGraphic);
  t.Field("colors", &Selectable::colors);
}

}  // namespace cantoss::ui
