/*
 * Turns the asset's settings into a run-time action that takes the controller once in Awake and
 * runs one side's early game-over check on entry or on exit.
 */
#include "match/flow/CheckForGameOverOnStateAction.h"

#include "match/controller/CanThrowGameManager.h"
#include "platform/engine/Registration.h"

namespace cantoss {

std::unique_ptr<fsm::StateAction> CheckForGameOverOnStateActionSO::CreateAction() const {
  auto action = std::make_unique<CheckForGameOverOnStateAction>();
  // The action keeps its own copies, so changing the asset later does not affect actions already
  // created.
  action->_target = Target;
  action->_moment = Moment;
  return action;
}

void CheckForGameOverOnStateAction::Awake(fsm::StateMachine& machine) {
  _gameManager = TakeGameManager(machine, "CheckForGameOverOnStateAction");
}

void CheckForGameOverOnStateAction::OnStateEnter() {
  if (_moment == fsm::Moment::OnStateEnter) Check();
}

void CheckForGameOverOnStateAction::OnStateExit() {
  if (_moment == fsm::Moment::OnStateExit) Check();
}

// Does nothing without a controller. Any target other than Player runs the enemy's check.
void CheckForGameOverOnStateAction::Check() {
  CanThrowGameManager* manager = _gameManager.get();
  if (manager == nullptr) return;
  if (_target == CharacterTarget::Player) {
    manager->CheckEarlyPlayerGameOver();
  } else {
    manager->CheckEarlyEnemyGameOver();
  }
}

CANTOSS_TYPE(CheckForGameOverOnStateActionSO) {
  t.Base<fsm::StateActionSO>();
  t.Field("Moment", &CheckForGameOverOnStateActionSO::Moment);
  t.Field("Target", &CheckForGameOverOnStateActionSO::Target);
}

}  // namespace cantoss
