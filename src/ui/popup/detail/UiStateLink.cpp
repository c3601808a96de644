#include "ui/popup/detail/UiStateLink.h"

#include "platform/engine/Log.h"

namespace cantoss::detail {

bool RequestPopupOpen() {
  Debug::LogError("WindowPopup: the scene has no UIStateManager, so no popup can show; requests wait in the queue");
  return false;
}

void ReportPopupClosed() {}

}  // namespace cantoss::detail
