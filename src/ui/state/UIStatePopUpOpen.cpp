/*
 * Maps the one way out of this state: CLOSING_POPUP leads back to ALLCLOSED.
 */
#include "ui/state/UIStatePopUpOpen.h"

#include "platform/engine/Registration.h"

namespace cantoss {

void UIStatePopUpOpen::BuildTransitions() {
  AddTransition(UIStateTransition::CLOSING_POPUP, UIStateId::ALLCLOSED, true);
}

CANTOSS_TYPE(UIStatePopUpOpen) { t.Base<UIStateBase>(); }

}  // namespace cantoss
