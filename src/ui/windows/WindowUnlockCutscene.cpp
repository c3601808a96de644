/*
 * Registers the unlock screen as a WindowBase without fields of its own.
 */
#include "ui/windows/WindowUnlockCutscene.h"

#include "platform/engine/Registration.h"

namespace cantoss {

CANTOSS_TYPE(WindowUnlockCutscene) { t.Base<WindowBase>(); }

}  // namespace cantoss
