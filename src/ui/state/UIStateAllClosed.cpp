/*
 * Raises the all-closed event on entry and maps the one way out, to POPUPOPEN.
 */
#include "ui/state/UIStateAllClosed.h"

#include "platform/engine/Registration.h"
#include "services/events/EventManager.h"
#include "services/events/Events.h"

namespace cantoss {

void UIStateAllClosed::Enter() {
  // Without an event manager the state is entered silently.
  if (EventManager* bus = EventManager::Instance()) bus->RaiseEvent(Events::OnAllUiClosed);
}

void UIStateAllClosed::BuildTransitions() {
  AddTransition(UIStateTransition::OPENING_POPUP, UIStateId::POPUPOPEN, true);
}

CANTOSS_TYPE(UIStateAllClosed) { t.Base<UIStateBase>(); }

}  // namespace cantoss
