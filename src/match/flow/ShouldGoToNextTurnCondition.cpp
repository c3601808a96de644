/*
 * Exposes the controller's next-turn flag as a condition and lowers it when the state is left.
 */
#include "match/flow/ShouldGoToNextTurnCondition.h"

#include "match/controller/CanThrowGameManager.h"
#include "platform/engine/Registration.h"

namespace cantoss {

std::unique_ptr<fsm::StateCondition> ShouldGoToNextTurnConditionSO::CreateCondition() const {
  return std::make_unique<ShouldGoToNextTurnCondition>();
}

void ShouldGoToNextTurnCondition::Awake(fsm::StateMachine& machine) {
  _gameManager = TakeGameManager(machine, "ShouldGoToNextTurnCondition");
}

bool ShouldGoToNextTurnCondition::Statement() {
  CanThrowGameManager* manager = _gameManager.get();
  // Only reads the flag, so repeated tests within one state agree until something changes it.
  return manager != nullptr && manager->ShouldTransitionToNextTurn();
}

void ShouldGoToNextTurnCondition::OnStateExit() {
  // The flag lives on the controller, so lowering it here affects every condition that reads the
  // same controller.
  if (CanThrowGameManager* manager = _gameManager.get()) manager->SetShouldTransitionToNextTurn(false);
}

CANTOSS_TYPE(ShouldGoToNextTurnConditionSO) { t.Base<fsm::StateConditionSO>(); }

}  // namespace cantoss
