/*
 * Ties the shared outcome latch to the controller's onGameCompleteWon event; the asset has no
 * settings to pass on.
 */
#include "match/flow/OnGameWonCondition.h"

#include "match/controller/CanThrowGameManager.h"
#include "platform/engine/Registration.h"

namespace cantoss {

std::unique_ptr<fsm::StateCondition> OnGameWonConditionSO::CreateCondition() const { return std::make_unique<OnGameWonCondition>(); }

// The base calls this only with a controller it has tested for null.
Event<>& OnGameWonCondition::OutcomeEvent(CanThrowGameManager& manager) const { return manager.onGameCompleteWon; }

CANTOSS_TYPE(OnGameWonConditionSO) { t.Base<fsm::StateConditionSO>(); }

}  // namespace cantoss
