/*
 * Ties the shared outcome latch to the controller's onGameplayComplete event, adding only the
 * choice of event to the base class.
 */
#include "match/flow/OnGameplayCompleteCondition.h"

#include "match/controller/CanThrowGameManager.h"
#include "platform/engine/Registration.h"

namespace cantoss {

std::unique_ptr<fsm::StateCondition> OnGameplayCompleteConditionSO::CreateCondition() const { return std::make_unique<OnGameplayCompleteCondition>(); }

// First called from the base's Awake, so the event must already be usable when the machine is
// built.
Event<>& OnGameplayCompleteCondition::OutcomeEvent(CanThrowGameManager& manager) const { return manager.onGameplayComplete; }

CANTOSS_TYPE(OnGameplayCompleteConditionSO) { t.Base<fsm::StateConditionSO>(); }

}  // namespace cantoss
