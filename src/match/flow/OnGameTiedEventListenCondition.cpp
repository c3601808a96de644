/*
 * Ties the shared outcome latch to the controller's onGameTied event, leaving subscription and the
 * caught flag to the base class.
 */
#include "match/flow/OnGameTiedEventListenCondition.h"

#include "match/controller/CanThrowGameManager.h"
#include "platform/engine/Registration.h"

namespace cantoss {

std::unique_ptr<fsm::StateCondition> OnGameTiedEventListenConditionSO::CreateCondition() const { return std::make_unique<OnGameTiedEventListenCondition>(); }

// The base calls this both to add and to remove its listener, so it must name the same event each
// time.
Event<>& OnGameTiedEventListenCondition::OutcomeEvent(CanThrowGameManager& manager) const { return manager.onGameTied; }

CANTOSS_TYPE(OnGameTiedEventListenConditionSO) { t.Base<fsm::StateConditionSO>(); }

}  // namespace cantoss
