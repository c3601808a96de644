/*
 * Creates the state action that hands this asset's on/off value to the game manager's
 * SetRewardPlacementActive, with the value and the moment both taken from the registered fields.
 */
#include "match/flow/TouchRewardActive.h"

#include "match/flow/ControllerSwitchAction.h"
#include "platform/engine/Registration.h"

namespace cantoss {

std::unique_ptr<fsm::StateAction> TouchRewardActiveSO::CreateAction() const {
  using Action = ControllerSwitchAction<&CanThrowGameManager::SetRewardPlacementActive>;
  return std::make_unique<Action>("TouchRewardActive", state, whenToRun);
}

CANTOSS_TYPE(TouchRewardActiveSO) {
  t.Base<fsm::StateActionSO>();
  t.Field("state", &TouchRewardActiveSO::state);
  t.Field("whenToRun", &TouchRewardActiveSO::whenToRun);
}

}  // namespace cantoss
