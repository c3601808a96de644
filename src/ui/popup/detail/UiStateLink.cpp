/*
 * Passes the popup window's requests on to the scene's UI state machine, looking the machine up
 * again on each call, so no pointer to it is kept between calls.
 */
#include "ui/popup/detail/UiStateLink.h"

#include "platform/engine/Log.h"
#include "ui/state/UIStateManager.h"

namespace cantoss::detail {

namespace {

UIStateManager::Machine* Machine(const char* asking) {
  UIStateManager* manager = UIStateManager::Instance();
  UIStateManager::Machine* machine = manager != nullptr ? manager->FSM() : nullptr;
  if (machine == nullptr) {
    Debug::LogError(std::string("WindowPopup: ") + asking +
                    ": the scene has no UIStateManager, so no popup can show; requests wait in the queue");
  }
  return machine;
}

}  // namespace

bool RequestPopupOpen() {
  UIStateManager::Machine* machine = Machine("showing a popup");
  // False means either no machine or a refused move; only the first is logged here.
  return machine != nullptr && machine->MakeTransition(UIStateTransition::OPENING_POPUP);
}

void ReportPopupClosed() {
  if (UIStateManager::Machine* machine = Machine("closing a popup")) machine->MakeTransition(UIStateTransition::CLOSING_POPUP);
}

}  // namespace cantoss::detail
