/*
 * Builds the block from the ControllerSwitchAction template, bound at compile time to
 * SetTouchArrowActive; that template decides what happens on entry and on exit.
 */
#include "match/flow/ArrowObjectsActive.h"

#include "match/flow/ControllerSwitchAction.h"
#include "platform/engine/Registration.h"

namespace cantoss {

std::unique_ptr<fsm::StateAction> ArrowObjectsActiveSO::CreateAction() const {
  using Action = ControllerSwitchAction<&CanThrowGameManager::SetTouchArrowActive>;
  return std::make_unique<Action>("ArrowObjectsActive", state, whenToRun);
}

CANTOSS_TYPE(ArrowObjectsActiveSO) {
  t.Base<fsm::StateActionSO>();
  t.Field("state", &ArrowObjectsActiveSO::state);
  t.Field("whenToRun", &ArrowObjectsActiveSO::whenToRun);
}

}  // namespace cantoss
