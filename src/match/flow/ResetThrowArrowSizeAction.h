#pragma once
// Shrinks the aiming arrow to zero length on entering or on leaving its state.
#include <memory>

#include "match/flow/FlowTypes.h"
#include "platform/fsm/StateAction.h"
#include "platform/fsm/StateActionSO.h"

namespace cantoss {

class ResetThrowArrowSizeActionSO final : public fsm::StateActionSO {
 public:
  fsm::Moment moment = fsm::Moment::OnStateEnter;

 protected:
  std::unique_ptr<fsm::StateAction> CreateAction() const override;
};

class ResetThrowArrowSizeAction final : public fsm::StateAction {
 public:
  void Awake(fsm::StateMachine& machine) override;
  void OnStateEnter() override;
  void OnStateExit() override;

 private:
  friend class ResetThrowArrowSizeActionSO;
  void Reset();

  Ref<CanThrowGameManager> _gameManager;
  fsm::Moment _moment = fsm::Moment::OnStateEnter;
};

}  // namespace cantoss
