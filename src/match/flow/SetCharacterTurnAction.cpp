/*
 * Tells the match controller whose turn it is each time the state is entered, using the flag
 * copied from the asset when the action was created.
 */
#include "match/flow/SetCharacterTurnAction.h"

#include "match/controller/CanThrowGameManager.h"
#include "platform/engine/Registration.h"

namespace cantoss {

std::unique_ptr<fsm::StateAction> SetCharacterTurnActionSO::CreateAction() const {
  auto action = std::make_unique<SetCharacterTurnAction>();
  action->_isPlayerTurn = isPlayerTurn;
  return action;
}

void SetCharacterTurnAction::Awake(fsm::StateMachine& machine) { _gameManager = TakeGameManager(machine, "SetCharacterTurnAction"); }

void SetCharacterTurnAction::OnStateEnter() {
  CanThrowGameManager* manager = _gameManager.get();
  if (manager == nullptr) return;
  // False is the asset's default, so a block left unedited gives the turn to the enemy.
  manager->SetIsPlayerTurn(_isPlayerTurn);
}

CANTOSS_TYPE(SetCharacterTurnActionSO) {
  t.Base<fsm::StateActionSO>();
  t.Field("isPlayerTurn", &SetCharacterTurnActionSO::isPlayerTurn);
}

}  // namespace cantoss
