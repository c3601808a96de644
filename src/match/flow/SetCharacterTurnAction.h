#pragma once
// Sets whose turn it is on entering its state (the start of each turn).
#include <memory>

#include "match/flow/FlowTypes.h"
#include "platform/fsm/StateAction.h"
#include "platform/fsm/StateActionSO.h"

namespace cantoss {

class SetCharacterTurnActionSO final : public fsm::StateActionSO {
 public:
  bool isPlayerTurn = false;

 protected:
  std::unique_ptr<fsm::StateAction> CreateAction() const override;
};

class SetCharacterTurnAction final : public fsm::StateAction {
 public:
  void Awake(fsm::StateMachine& machine) override;
  void OnStateEnter() override;

 private:
  friend class SetCharacterTurnActionSO;

  Ref<CanThrowGameManager> _gameManager;
  bool _isPlayerTurn = false;
};

}  // namespace cantoss
