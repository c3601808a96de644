#pragma once
// Lets the player grab the can, or stops that, on entering its state (the controller's
// SelectArrowByFinger is switched by activating its object).
#include <memory>

#include "match/flow/FlowTypes.h"
#include "platform/fsm/StateAction.h"
#include "platform/fsm/StateActionSO.h"

namespace cantoss {

class SetArrowSelectableByFingerActiveActionSO final : public fsm::StateActionSO {
 public:
  bool Active = false;

 protected:
  std::unique_ptr<fsm::StateAction> CreateAction() const override;
};

class SetArrowSelectableByFingerActiveAction final : public fsm::StateAction {
 public:
  void Awake(fsm::StateMachine& machine) override;
  void OnStateEnter() override;

 private:
  friend class SetArrowSelectableByFingerActiveActionSO;

  Ref<CanThrowGameManager> _gameManager;
  bool _active = false;
};

}  // namespace cantoss
