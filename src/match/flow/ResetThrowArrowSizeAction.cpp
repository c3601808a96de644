/*
 * Resets the aiming arrow through the match controller at one authored moment of the state. Both
 * state hooks run, but each compares its own moment with the copied setting, so at most one of
 * them reaches Reset.
 */
#include "match/flow/ResetThrowArrowSizeAction.h"

#include "match/controller/CanThrowGameManager.h"
#include "platform/engine/Registration.h"

namespace cantoss {

std::unique_ptr<fsm::StateAction> ResetThrowArrowSizeActionSO::CreateAction() const {
  auto action = std::make_unique<ResetThrowArrowSizeAction>();
  action->_moment = moment;
  return action;
}

void ResetThrowArrowSizeAction::Awake(fsm::StateMachine& machine) {
  _gameManager = TakeGameManager(machine, "ResetThrowArrowSizeAction");
}

void ResetThrowArrowSizeAction::OnStateEnter() {
  // A moment of OnUpdate matches neither this test nor the one in OnStateExit, so it resets
  // nothing.
  if (_moment == fsm::Moment::OnStateEnter) Reset();
}

void ResetThrowArrowSizeAction::OnStateExit() {
  if (_moment == fsm::Moment::OnStateExit) Reset();
}

void ResetThrowArrowSizeAction::Reset() {
  if (CanThrowGameManager* manager = _gameManager.get()) manager->ResetThrowArrowSize();
}

CANTOSS_TYPE(ResetThrowArrowSizeActionSO) {
  t.Base<fsm::StateActionSO>();
  t.Field("moment", &ResetThrowArrowSizeActionSO::moment);
}

}  // namespace cantoss
