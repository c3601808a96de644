/*
 * Implements the latch over two hooks: OutcomeEvent picks the event and BlockName labels the
 * lookup error. Awake subscribes OnTriggered, which sets the flag that Statement consumes.
 */
#include "match/flow/OutcomeEventCondition.h"

#include "match/controller/CanThrowGameManager.h"

namespace cantoss {

void OutcomeEventCondition::Awake(fsm::StateMachine& machine) {
  _gameManager = TakeGameManager(machine, BlockName());
  if (CanThrowGameManager* manager = _gameManager.get()) {
    OutcomeEvent(*manager).AddListener(this, &OutcomeEventCondition::OnTriggered);
  }
}

void OutcomeEventCondition::OnTriggered() {
  _onTriggered = true;
  if (CanThrowGameManager* manager = _gameManager.get()) {
    OutcomeEvent(*manager).RemoveListener(this, &OutcomeEventCondition::OnTriggered);
  }
}

bool OutcomeEventCondition::Statement() {
  // Copied before the clear, so one caught event gives true now and false on the next call.
  const bool triggered = _onTriggered;
  _onTriggered = false;
  return triggered;
}

}  // namespace cantoss
