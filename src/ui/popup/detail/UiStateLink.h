#pragma once
// The popup window's two questions to the scene's UI state machine, in one place: may a
// popup show now (the move to the popup-open state), and the report that it has closed
// (the move back to all-closed, which announces "OnAllUIClosed"). A scene without a state
// machine is a configuration error: it is logged, and no popup shows (they wait, queued).
namespace cantoss::detail {

bool RequestPopupOpen();
void ReportPopupClosed();

}  // namespace cantoss::detail
