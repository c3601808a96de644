#include "ui/windows/WindowHome.h"

#include "platform/engine/FieldCodec.h"

namespace cantoss {

CANTOSS_TYPE(WindowHome) { t.Base<WindowBase>(); }

}  // namespace cantoss
