/*
 * Registers the home window as a WindowBase without fields of its own.
 */
#include "ui/windows/WindowHome.h"

#include "platform/engine/Registration.h"

namespace cantoss {

CANTOSS_TYPE(WindowHome) { t.Base<WindowBase>(); }

}  // namespace cantoss
