#pragma once
// Shows the camera of a turn on entering its state: the player's aiming view, or the
// waiting view of the opponent's turn.
#include <memory>

#include "match/flow/FlowTypes.h"
#include "platform/fsm/StateAction.h"
#include "platform/fsm/StateActionSO.h"

namespace cantoss {

class SetGameplayVirtualCameraActiveSO final : public fsm::StateActionSO {
 public:
  CharacterTarget target = CharacterTarget::Player;

 protected:
  std::unique_ptr<fsm::StateAction> CreateAction() const override;
};

class SetGameplayVirtualCameraActive final : public fsm::StateAction {
 public:
  void Awake(fsm::StateMachine& machine) override;
  void OnStateEnter() override;

 private:
  friend class SetGameplayVirtualCameraActiveSO;

  Ref<CanThrowGameManager> _gameManager;
  CharacterTarget _target = CharacterTarget::Player;
};

}  // namespace cantoss
