#pragma once
// Button: raises onClick when a finger presses and lifts on it while it is interactable.
// Listeners bound in the scene data run first, then those added in code, in the order
// added; RemoveAllListeners on onClick drops only the ones added in code.
#include "platform/engine/Event.h"
#include "platform/ui/Selectable.h"

namespace cantoss::ui {

class Button : public Selectable, public ui::IPointerClickHandler {
 public:
  Event<> onClick;

  // What a click does: raises onClick when interactable. For code and tests that press a
  // button without a finger.
  void Press();

 public:
  void OnPointerClick(ui::PointerEventData& event) override;
};

}  // namespace cantoss::ui
