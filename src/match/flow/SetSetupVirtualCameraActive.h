#pragma once
// Shows the setup camera on entering its state (prize placement: the prize selector on).
#include <memory>

#include "match/flow/FlowTypes.h"
#include "platform/fsm/StateAction.h"
#include "platform/fsm/StateActionSO.h"

namespace cantoss {

class SetSetupVirtualCameraActiveSO final : public fsm::StateActionSO {
 protected:
  std::unique_ptr<fsm::StateAction> CreateAction() const override;
};

class SetSetupVirtualCameraActive final : public fsm::StateAction {
 public:
  void Awake(fsm::StateMachine& machine) override;
  void OnStateEnter() override;

 private:
  Ref<CanThrowGameManager> _gameManager;
};

}  // namespace cantoss
