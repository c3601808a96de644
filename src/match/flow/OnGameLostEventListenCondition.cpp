/*
 * Ties the shared outcome latch to the controller's onGameOverLost event; the base class does the
 * listening and the answering.
 */
#include "match/flow/OnGameLostEventListenCondition.h"

#include "match/controller/CanThrowGameManager.h"
#include "platform/engine/Registration.h"

namespace cantoss {

std::unique_ptr<fsm::StateCondition> OnGameLostEventListenConditionSO::CreateCondition() const { return std::make_unique<OnGameLostEventListenCondition>(); }

// Must be the controller's own event, by reference, because the base adds its listener to it.
Event<>& OnGameLostEventListenCondition::OutcomeEvent(CanThrowGameManager& manager) const { return manager.onGameOverLost; }

CANTOSS_TYPE(OnGameLostEventListenConditionSO) { t.Base<fsm::StateConditionSO>(); }

}  // namespace cantoss
