/*
 * Answers from the match controller's own state whether the rewards setup is finished. Awake looks
 * the controller up once, and Statement asks it afresh on each call, keeping no result here.
 */
#include "match/flow/HasConcludedSetupCondition.h"

#include "match/controller/CanThrowGameManager.h"
#include "platform/engine/Registration.h"

namespace cantoss {

std::unique_ptr<fsm::StateCondition> HasConcludedSetupConditionSO::CreateCondition() const {
  return std::make_unique<HasConcludedSetupCondition>();
}

void HasConcludedSetupCondition::Awake(fsm::StateMachine& machine) {
  _gameManager = TakeGameManager(machine, "HasConcludedSetupCondition");
}

bool HasConcludedSetupCondition::Statement() {
  CanThrowGameManager* manager = _gameManager.get();
  // The null test comes first, so without a controller the condition stays false.
  return manager != nullptr && manager->HasConcludedRewardsSetup();
}

CANTOSS_TYPE(HasConcludedSetupConditionSO) { t.Base<fsm::StateConditionSO>(); }

}  // namespace cantoss
