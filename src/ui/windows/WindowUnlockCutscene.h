#pragma once
// WindowUnlockCutscene: the screen over the unlock box when a won match hands out the
// level's special prize. A plain window; the authored action lists open and close it.
#include "ui/windows/WindowBase.h"

namespace cantoss {

class WindowUnlockCutscene : public WindowBase {};

}  // namespace cantoss
