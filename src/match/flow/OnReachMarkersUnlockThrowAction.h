#pragma once
// While its state is active, both characters standing on their markers unlock the throw
// of that turn's side: the player may grab the can (its selector's object is activated),
// or the enemy throws after the controller's delay (BeginEnemyPlayLogic). The handler is
// on the controller's OnCharactersReachMarkers from entering the state to leaving it.
#include <memory>

#include "match/flow/FlowTypes.h"
#include "platform/fsm/StateAction.h"
#include "platform/fsm/StateActionSO.h"

namespace cantoss {

class OnReachMarkersUnlockThrowActionSO final : public fsm::StateActionSO {
 public:
  CharacterTarget Target = CharacterTarget::Player;

 protected:
  std::unique_ptr<fsm::StateAction> CreateAction() const override;
};

class OnReachMarkersUnlockThrowAction final : public fsm::StateAction {
 public:
  void Awake(fsm::StateMachine& machine) override;
  void OnStateEnter() override;
  void OnStateExit() override;

  void OnCharactersReachMarkers();

 private:
  friend class OnReachMarkersUnlockThrowActionSO;

  Ref<CanThrowGameManager> _gameManager;
  CharacterTarget _target = CharacterTarget::Player;
};

}  // namespace cantoss
