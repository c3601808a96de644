/*
 * Keeps the selected flag, the holding fingers and the selector in step. Select and Deselect
 * change this state first, then raise the object's own event and last call the selector back, so
 * listeners already see the new state. Lifts arrive through Input's onFingerUp, subscribed while
 * enabled, and lead to Deselect when no holding finger is down.
 */
#include "platform/touch/FingerSelectable.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Registration.h"
#include "platform/touch/FingerSelector.h"
#include "platform/touch/Input.h"

namespace cantoss::touch {

std::vector<Finger*> FingerSelectable::selectingFingers() const {
  std::vector<Finger*> out;
  for (const Ref<Finger>& f : _fingers) {
    if (Finger* finger = f.get(); finger != nullptr && (finger->isDown() || finger->up())) out.push_back(finger);
  }
  return out;
}

FingerSelector* FingerSelectable::selectedBy() const { return _selector.get(); }

void FingerSelectable::Select(Finger* finger, FingerSelector* selector) {
  if (!isActiveAndEnabled()) return;
  if (_selected) {
    const bool known =
        std::any_of(_fingers.begin(), _fingers.end(), [&](const Ref<Finger>& f) { return f.get() == finger; });
    // A finger is listed once at most, so that a single lift removes it. The selector that made
    // the selection stays, even when another one is passed here.
    if (finger != nullptr && !known) _fingers.push_back(Ref<Finger>(finger));
    return;
  }
  _selected = true;
  _fingers.clear();
  if (finger != nullptr) _fingers.push_back(Ref<Finger>(finger));
  _selector = Ref<FingerSelector>(selector);
  onSelected.Invoke(finger);
  if (selector != nullptr) selector->Selected(*this);
}

void FingerSelectable::Deselect() {
  if (!_selected) return;
  // Cleared before the events, so a listener that calls Deselect again returns at the test above
  // and onDeselected is not raised twice.
  _selected = false;
  _fingers.clear();
  FingerSelector* selector = _selector.get();
  _selector.reset();
  onDeselected.Invoke();
  if (selector != nullptr) selector->Deselected(*this);
}

void FingerSelectable::OnFingerUp(Finger* finger) {
  if (!_selected || finger == nullptr) return;
  auto it = std::find_if(_fingers.begin(), _fingers.end(), [&](const Ref<Finger>& f) { return f.get() == finger; });
  // Lifts of fingers that do not hold this object end here, so an object selected without a finger
  // is not let go by them.
  if (it == _fingers.end()) return;
  _fingers.erase(it);
  onSelectedFingerUp.Invoke(finger);
  if (!_selected || !deselectOnUp) return;  // a listener may have deselected already
  // The lifted finger is already erased: with two fingers holding, the first lift keeps the
  // selection and the second ends it.
  const bool stillHeld =
      std::any_of(_fingers.begin(), _fingers.end(), [](const Ref<Finger>& f) { return f && f->isDown(); });
  if (!stillHeld) Deselect();
}

void FingerSelectable::OnEnable() { Input::Current().onFingerUp.AddListener(this, &FingerSelectable::OnFingerUp); }

void FingerSelectable::OnDisable() {
  // Lifts no longer reach the object once it has unsubscribed, so a selection kept here could not
  // be ended by its fingers.
  Deselect();
  if (Input* input = Engine::Current().FindSystem<Input>()) {
    input->onFingerUp.RemoveListener(this, &FingerSelectable::OnFingerUp);
  }
}

CANTOSS_TYPE(FingerSelectable) {
  t.Base<Component>();
  t.FullName("cantoss.touch.FingerSelectable");
  t.Field("deselectOnUp", &FingerSelectable::deselectOnUp);
  t.Field("onSelected", &FingerSelectable::onSelected);
  t.Field("onSelectedFingerUp", &FingerSelectable::onSelectedFingerUp);
  t.Field("onDeselected", &FingerSelectable::onDeselected);
  t.Method("Deselect", &FingerSelectable::Deselect);
}

}  // namespace cantoss::touch
