#pragma once
// Shows or hides the objects that enable placing prizes by touch (RewardPlacementObjects),
// by the moment rule of ControllerSwitchAction.h.
#include <memory>

#include "platform/fsm/Moment.h"
#include "platform/fsm/StateActionSO.h"

namespace cantoss {

class TouchRewardActiveSO final : public fsm::StateActionSO {
 public:
  bool state = false;
  fsm::Moment whenToRun = fsm::Moment::OnStateEnter;

 protected:
  std::unique_ptr<fsm::StateAction> CreateAction() const override;
};

}  // namespace cantoss
