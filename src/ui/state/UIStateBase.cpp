/*
 * Registers the identifier field of the UI states and the member names of both enumerations.
 */
#include "ui/state/UIStateBase.h"

#include "platform/engine/Registration.h"

namespace cantoss {

CANTOSS_TYPE(UIStateBase) {
  t.Field("m_StateID", &UIStateBase::m_StateID);
  // These numbers repeat the enumerators in UIStateId.h by hand, so both lists must change
  // together.
  t.Enum<UIStateId>({{"ALLCLOSED", 0}, {"POPUPOPEN", 1}, {"OTHERUPGRADESOPEN", 2}, {"SPINWHEEL", 3}});
  t.Enum<UIStateTransition>({{"OPENING_POPUP", 0},
                             {"CLOSING_POPUP", 1},
                             {"OPENING_OTHERUPGRADES", 2},
                             {"CLOSING_OTHERUPGRADES", 3},
                             {"OPENING_SPINWHEEL", 4},
                             {"CLOSING_SPINWHEEL", 5}});
}

}  // namespace cantoss
